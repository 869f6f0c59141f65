/*
 * Awake records the resting and the stretched outline. Update then reads the joystick state to
 * fade the group, blend the outline and, while the joystick is visible, place and turn the shape.
 * FadeTo runs before ShapeTo because the return to rest is driven by the alpha it has just set.
 */
#include "ui/UIJoystickRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIJoystickState.h"

namespace Classes::Impl::UI {

namespace {
/// The fastest the alpha moves (per second) while the game clock stands still.
constexpr float PausedMaxSpeed = 999;
}  // namespace

void UIJoystickRenderer::Visit(Engine::FieldVisitor& v) {
    v("ShowSmooth", ShowSmooth);
    v("HideSmooth", HideSmooth);
    v("MaxShape", MaxShape);
    v("MainShape", MainShape);
}

void UIJoystickRenderer::Awake() {
    group = GetComponent<Engine::CanvasGroup>();
    if (Engine::VectorShape* main = MainShape.Get()) initialOutline = main->Outline;
    if (Engine::VectorShape* max = MaxShape.Get()) {
        // The outline is copied before its object is destroyed, since ShapeTo needs it for as long
        // as the joystick lives.
        maxOutline = max->Outline;
        Engine::Destroy(&max->gameObject());
    }
    // ShapeTo reads both outlines with the same index, so this one must have the resting outline's
    // length. With 8 resting and 6 stretched segments, two default ones are added; surplus
    // segments are cut.
    maxOutline.resize(initialOutline.size(), Engine::PathSegment{});
    // The state links itself from its own Awake too, so the link is made whichever of the two runs
    // first.
    if (!State)
        if (auto* state = GetComponent<UIJoystickState>()) State = state;
}

float UIJoystickRenderer::Alpha() const { return group ? group->Alpha : 0.0f; }

void UIJoystickRenderer::Update() {
    if (!State) return;
    const bool visible = State->IsVisible();
    FadeTo(visible);
    ShapeTo(visible);
    if (visible) PlaceUnderFinger();
}

void UIJoystickRenderer::FadeTo(bool visible) {
    Engine::CanvasGroup* g = group.Get();
    if (!g) return;
    const float smooth = visible ? ShowSmooth : HideSmooth;
    const float target = visible ? 1.0f : 0.0f;
    // At time scale 0 the scaled delta is 0 and the fade would stand still, so unscaled time
    // drives it then.
    if (Engine::Time::timeScale() > 0)
        g->Alpha = Engine::Mathf::SmoothDamp(g->Alpha, target, alphaVelocity, smooth, Engine::Time::deltaTime());
    else
        g->Alpha = Engine::Mathf::SmoothDamp(g->Alpha, target, alphaVelocity, smooth, Engine::Time::unscaledDeltaTime(),
                                             PausedMaxSpeed);
}

void UIJoystickRenderer::ShapeTo(bool visible) {
    Engine::VectorShape* main = MainShape.Get();
    if (!main) return;
    main->Outline.resize(initialOutline.size());
    // A drag of length 0.4 blends 40 percent toward the stretched outline; beyond 1 the shape
    // stretches no further.
    const float stretch = std::clamp(glm::length(State->Direction()), 0.0f, 1.0f);
    // While hiding, the blend starts from the outline as it is now, so the shape does not jump. At
    // alpha 0.7 each segment goes 0.3 of its remaining way, and at alpha 0 it lands on the resting
    // outline.
    for (size_t i = 0; i < initialOutline.size(); ++i)
        main->Outline[i] = visible ? Engine::PathSegment::Lerp(initialOutline[i], maxOutline[i], stretch)
                                   : Engine::PathSegment::Lerp(main->Outline[i], initialOutline[i], 1 - Alpha());
}

void UIJoystickRenderer::PlaceUnderFinger() {
    auto* rect = GetComponent<Engine::RectTransform>();
    const Engine::Canvas* canvas = Engine::Canvas::RootCanvasOf(gameObject());
    // The start position is read from the concrete state, hence the cast; a State of another type
    // still turns the shape but does not move it.
    const auto* state = dynamic_cast<const UIJoystickState*>(State);
    if (rect && canvas && state) rect->AnchoredPosition = state->StartScreenPosition() / canvas->Scale();
    const Engine::Vector2 d = State->Direction();
    // atan2 measures from the x axis, so 90 is taken off for a shape that points up when unturned:
    // a drag straight up gives 0, one to the right gives -90.
    transform().SetLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * Engine::Mathf::Rad2Deg - 90});
}

}  // namespace Classes::Impl::UI
