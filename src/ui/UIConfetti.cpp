/*
 * Moves the children of Root by hand as small projectiles whenever the game state becomes
 * Finished. Play gives each child a start point, velocity and spin, Update advances them, and Stop
 * hides Root again. The play time doubles as the state: negative means idle, and zero or more
 * means a burst is flying.
 */
#include "ui/UIConfetti.h"

#include "engine/Clock.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"

namespace Classes::Impl::UI {

void UIConfetti::Visit(Engine::FieldVisitor& v) {
    v("Root", Root);
    v("Duration", Duration);
    v("Gravity", Gravity);
    v("MinSpeed", MinSpeed);
    v("MaxSpeed", MaxSpeed);
}

void UIConfetti::Awake() {
    if (Engine::GameObject* root = Root.Get()) root->SetActive(false);
    // Needs the matching Remove in OnDestroy, or the event would keep pointing at a destroyed
    // object.
    Gameplay::Events::StateChanged.Add(this, &UIConfetti::OnStateChanged);
}

void UIConfetti::OnDestroy() { Gameplay::Events::StateChanged.Remove(this, &UIConfetti::OnStateChanged); }

void UIConfetti::OnStateChanged() {
    if (Gameplay::Game::IsExist() && Gameplay::Game::Instance()->State() == Gameplay::GameState::Finished) Play();
}

// Calling this during a burst starts it over with new throws. Without a Root that has a
// RectTransform it does nothing.
void UIConfetti::Play() {
    Engine::GameObject* root = Root.Get();
    auto* area = root ? root->GetComponent<Engine::RectTransform>() : nullptr;
    if (!area) return;
    root->SetActive(true);
    const Engine::Vector2 size = area->Size();
    std::uniform_real_distribution<float> unit(0, 1);
    pieces.clear();
    for (size_t i = 0; i < root->transform().childCount(); ++i) {
        Engine::GameObject& object = root->transform().GetChild(i)->gameObject();
        // From along the bottom edge, thrown up and toward the middle, up to about 30 degrees off upright.
        const float x = unit(random) * size.x;
        // Radians from upright, positive to the right. At the left edge the first term is 0.35 and
        // the random one at most 0.15 either way, giving 0.2 to 0.5; the right edge mirrors this,
        // and the middle leans at most 0.15.
        const float lean = (0.5f - x / size.x) * 0.7f + (unit(random) - 0.5f) * 0.3f;
        const float speed = MinSpeed + (MaxSpeed - MinSpeed) * unit(random);
        const Engine::Vector2 velocity = Engine::Vector2(std::sin(lean), std::cos(lean)) * speed;
        // Starts 20 units below the bottom edge, spinning at up to 540 degrees per second in
        // either direction.
        pieces.push_back({&object, {x, -20}, velocity, (unit(random) - 0.5f) * 1080});
    }
    playTime = 0;
    // Places the pieces within this call, so they don't appear where the last burst left them.
    Update();
}

void UIConfetti::Update() {
    if (!IsPlaying()) return;
    const float dt = Engine::Time::unscaledDeltaTime();
    playTime += dt;
    if (playTime > Duration) {
        Stop();
        return;
    }
    for (Piece& piece : pieces) {
        Engine::GameObject* object = piece.object.Get();
        auto* rect = object ? object->GetComponent<Engine::RectTransform>() : nullptr;
        if (!rect) continue;
        // Velocity changes before position. With gravity 1400, a piece thrown straight up at 1500
        // peaks after about 1.07 s, roughly 800 units up.
        piece.velocity.y -= Gravity * dt;
        piece.position += piece.velocity * dt;
        // Anchors at the bottom-left corner make the position count from there, matching the 0 to
        // width range of the start points.
        rect->AnchorMin = rect->AnchorMax = {0, 0};
        rect->AnchoredPosition = piece.position;
        object->transform().SetLocalEulerAngles({0, 0, piece.spin * playTime});
    }
}

void UIConfetti::Stop() {
    playTime = -1;
    pieces.clear();
    if (Engine::GameObject* root = Root.Get()) root->SetActive(false);
}

}  // namespace Classes::Impl::UI
