#pragma once
// The kick prompt: some levels make the player swipe up to kick a door. Show keeps the kick as
// the pending action and fades the prompt in; the first upward finger movement after touching
// the screen runs it and fades the prompt out. A map load drops a pending kick.
#include <functional>

#include "core/CVarDeclarations.h"
#include "core/SingletonBehaviour.h"
#include "gameplay/maps/MapLoadMode.h"

namespace Engine {
class CanvasGroup;
class Finger;
}  // namespace Engine

namespace Classes::Impl::UI {

class UIKickSwipe final : public Core::SingletonBehaviour<UIKickSwipe> {
    RAILSHOT_TYPE(UIKickSwipe, "Classes.Impl.UI.UIKickSwipe")

public:
    static constexpr float FadeInTime = 0.4f;
    static constexpr float FadeOutTime = 0.14f;
    /// Levels (zero-based) below this show the big instructions.
    static constexpr int BigInstructionsLevels = 2;

    Engine::Ref<Engine::CanvasGroup> Root;
    /// Never show the prompt: kick at once.
    bool AutoKickAlways = false;
    /// Read by the player: always kick through the prompt.
    bool SwipeAlways = false;
    Engine::Ref<Engine::GameObject> BigInstructions;
    Engine::Ref<Engine::GameObject> StandardInstructions;

    /// Shows the prompt; `onComplete` runs once, when the swipe is done (at once with AutoKickAlways).
    void Show(std::function<void()> onComplete);
    bool IsShown() const { return static_cast<bool>(pendingAction); }
    bool IsSwipeStarted() const { return swipeStarted; }

    static void DeclareTuning(Core::CVarDeclarations<UIKickSwipe>& d);
    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnFingerDown(const Engine::Finger& finger);
    void OnFingerUp(const Engine::Finger& finger);
    void OnMapWillLoad(Gameplay::Maps::MapLoadMode mode);
    void Complete();

    std::function<void()> pendingAction;
    bool swipeStarted = false;
};

}  // namespace Classes::Impl::UI
