#pragma once
// A group fader: an alpha applied to every widget below it, and whether those widgets take
// touches (Interactable) or are hit at all (BlocksRaycasts). Nested groups multiply their
// alphas and combine their flags up to the first group that ignores its parents. Only enabled
// groups count.
#include "engine/Component.h"

namespace Engine {

class CanvasGroup final : public Component {
    RAILSHOT_TYPE(CanvasGroup, "Engine.CanvasGroup")

public:
    float Alpha = 1;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool IgnoreParentGroups = false;

    void Visit(FieldVisitor& v) override;

    /// The alpha after the groups above (Alpha clamped to [0, 1] at each level).
    float EffectiveAlpha() const { return AlphaAt(gameObject()); }

    // What the groups at and above an object say for the widgets on it.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace Engine
