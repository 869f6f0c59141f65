/*
 * Makes and animates floating labels. Spawn copies a template and fills in its text and colour;
 * from then on Update moves the copy, fades it and finally destroys it. The fade is always worked
 * out from startAlpha, which comes from SetColor or, failing that, from the label at the first
 * Update; -1 means not yet known.
 */
#include "presentation/DamageNumber.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Runtime.h"
#include "engine/ui/Text.h"
#include "gameplay/maps/MapSessionObject.h"

namespace Classes::Impl::Presentation {

void DamageNumber::Visit(Engine::FieldVisitor& v) {
    v("Lifetime", Lifetime);
    v("RiseSpeed", RiseSpeed);
}

DamageNumber* DamageNumber::Spawn(const Engine::GameObject& templateRoot, Engine::Vector3 position,
                                  const std::string& text, std::optional<Engine::Color> color) {
    // Checked before copying, so an unsuitable template leaves no stray object in the world.
    if (!templateRoot.GetComponent<DamageNumber>()) return nullptr;
    Engine::GameObject* copy = &Gameplay::Maps::MapSessionObject::Mark(
        *Engine::Instantiate(templateRoot, position, templateRoot.transform().rotation()));
    auto* number = copy->GetComponent<DamageNumber>();
    if (!text.empty()) number->SetText(text);
    if (color) number->SetColor(*color);
    return number;
}

Engine::Text* DamageNumber::Label() const { return gameObject().GetComponentInChildren<Engine::Text>(true); }

void DamageNumber::SetText(const std::string& text) {
    if (Engine::Text* label = Label()) label->Content = text;
}

void DamageNumber::SetColor(Engine::Color color) {
    if (Engine::Text* label = Label()) {
        label->Color = color;
        // Update overwrites the label's alpha, so the new colour's alpha has to be kept here as
        // the base of the fade.
        startAlpha = color.a;
    }
}

void DamageNumber::Update() {
    const float dt = Engine::Time::unscaledDeltaTime();
    age += dt;
    transform().SetPosition(transform().position() + Engine::Vec3::Up * (RiseSpeed * dt));
    if (Engine::Text* label = Label()) {
        // Read once, before the first fade step. Reading it every frame would multiply an already
        // faded alpha again.
        if (startAlpha < 0) startAlpha = label->Color.a;
        // With Lifetime 2 and age 0.5 this leaves 0.75 of the starting alpha. A Lifetime of 0 or
        // less skips the division, and the number is destroyed in its first Update.
        const float left = Lifetime > 0 ? 1.0f - age / Lifetime : 0.0f;
        label->SetAlpha(startAlpha * std::max(0.0f, left));
    }
    if (age >= Lifetime) Engine::Destroy(&gameObject());
}

}  // namespace Classes::Impl::Presentation
