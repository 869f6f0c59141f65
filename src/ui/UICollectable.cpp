/*
 * Eases the shown whole number toward the balance times the global multiplier, rewriting the text
 * only when the rounded value changes.
 */
#include "ui/UICollectable.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/Math.h"
#include "engine/ui/Text.h"
#include "gameplay/Collectable.h"

namespace Classes::Impl::UI {

using Gameplay::Collectable;

void UICollectable::Visit(Engine::FieldVisitor& v) {
    v("Text", Text);
    v("Smooth", Smooth);
}

void UICollectable::OnDisable() {
    uiAmount = -1;
    velocity = 0;
    SingletonBehaviour::OnDisable();
}

void UICollectable::Update() {
    const float target = static_cast<float>(Collectable::Amount() * Collectable::GlobalMultiplier);
    // Smoothing continues from the rounded number on display, with velocity carried between
    // frames. From -1 or 0 the smooth time is 0, which is why OnDisable resets to -1.
    const float smoothed = Engine::Mathf::SmoothDamp(static_cast<float>(uiAmount), target, velocity,
                                                     uiAmount > 0 ? Smooth : 0.0f, Engine::Time::deltaTime());
    const int shown = static_cast<int>(std::nearbyint(smoothed));
    if (shown == uiAmount) return;
    uiAmount = shown;
    if (Text) Text->Content = std::to_string(shown);
}

}  // namespace Classes::Impl::UI
