/*
 * Show stores an action and fades the prompt in; an upward swipe then runs the action and fades
 * the prompt out. The swipe takes two steps: a finger going down arms it, and Update looks for
 * upward movement while it is armed. A map about to load drops the action and hides the prompt
 * without a fade.
 */
#include "ui/UIKickSwipe.h"

#include "core/CrossSession.h"
#include "engine/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "gameplay/Events.h"

namespace Classes::Impl::UI {

void UIKickSwipe::Visit(Engine::FieldVisitor& v) {
    v("Root", Root);
    v("AutoKickAlways", AutoKickAlways);
    v("SwipeAlways", SwipeAlways);
    v("BigInstructions", BigInstructions);
    v("StandardInstructions", StandardInstructions);
}

void UIKickSwipe::DeclareTuning(Core::CVarDeclarations<UIKickSwipe>& d) {
    d.Variable("AutoKickAlways", &UIKickSwipe::AutoKickAlways).Variable("SwipeAlways", &UIKickSwipe::SwipeAlways);
}

void UIKickSwipe::Awake() {
    Engine::Input& input = Engine::Runtime::Current().GetInput();
    input.OnFingerDown.Add(this, &UIKickSwipe::OnFingerDown);
    input.OnFingerUp.Add(this, &UIKickSwipe::OnFingerUp);
    Gameplay::Events::MapWillLoad.Add(this, &UIKickSwipe::OnMapWillLoad);
}

void UIKickSwipe::OnDestroy() {
    Engine::Input& input = Engine::Runtime::Current().GetInput();
    input.OnFingerDown.Remove(this, &UIKickSwipe::OnFingerDown);
    input.OnFingerUp.Remove(this, &UIKickSwipe::OnFingerUp);
    Gameplay::Events::MapWillLoad.Remove(this, &UIKickSwipe::OnMapWillLoad);
    // A fade still running would go on working on the group after this component is gone.
    if (Engine::CanvasGroup* root = Root.Get()) Engine::Runtime::Current().Tweens().Kill(root);
}

void UIKickSwipe::Show(std::function<void()> onComplete) {
    // With automatic kicks the action runs at once, and nothing is stored or shown.
    if (AutoKickAlways) {
        if (onComplete) onComplete();
        return;
    }
    pendingAction = std::move(onComplete);
    if (Engine::CanvasGroup* root = Root.Get()) {
        // A fade-out may still be running from the last time, and its end would switch off the
        // root that is activated here.
        Engine::Runtime::Current().Tweens().Kill(root);
        root->gameObject().SetActive(true);
        root->Alpha = 0;
        Engine::TweenAlpha(*root, 1, FadeInTime).SetUpdate(true);
    }
    // The comparison is strict: a level number equal to BigInstructionsLevels already gets the
    // standard instructions.
    const bool big = Core::CrossSession::LevelNumber().Value() < BigInstructionsLevels;
    if (Engine::GameObject* o = BigInstructions.Get()) o->SetActive(big);
    if (Engine::GameObject* o = StandardInstructions.Get()) o->SetActive(!big);
}

void UIKickSwipe::OnFingerDown(const Engine::Finger&) {
    // A finger that was already down when the prompt appeared does not arm the swipe; one has to
    // go down while it is shown.
    if (IsShown()) swipeStarted = true;
}

void UIKickSwipe::OnFingerUp(const Engine::Finger&) { swipeStarted = false; }

void UIKickSwipe::Update() {
    if (!IsShown() || !swipeStarted) return;
    // The movement is that of a single frame, so a rise of any size is enough: a delta of (3, 1)
    // completes the swipe, while (5, 0) or a downward one does not.
    for (const Engine::Finger& finger : Engine::Runtime::Current().GetInput().Fingers())
        if (finger.Set && finger.ScreenDelta().y > 0) {
            Complete();
            return;
        }
}

void UIKickSwipe::Complete() {
    swipeStarted = false;
    // Cleared before it runs: the action may show the prompt again.
    std::function<void()> action = std::move(pendingAction);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    pendingAction = nullptr;
    if (action) action();
    Engine::CanvasGroup* root = Root.Get();
    // If the action has called Show again, the prompt is wanted and must not be faded out.
    if (!root || IsShown()) return;
    Engine::Runtime::Current().Tweens().Kill(root);
    // The fade ends later, when the group may be gone, so the callback holds a Ref and tests it
    // before switching the object off.
    Engine::Ref<Engine::CanvasGroup> fading(root);
    Engine::TweenAlpha(*root, 0, FadeOutTime).SetUpdate(true).OnComplete([fading] {
        if (fading) fading->gameObject().SetActive(false);
    });
}

void UIKickSwipe::OnMapWillLoad(Gameplay::Maps::MapLoadMode) {
    swipeStarted = false;
    // The action was meant for the map being left, so it is dropped without being run.
    pendingAction = nullptr;
    if (Engine::CanvasGroup* root = Root.Get()) {
        // The fade is stopped first, so that neither its steps nor its completion touch the root
        // after it is hidden.
        Engine::Runtime::Current().Tweens().Kill(root);
        root->gameObject().SetActive(false);
    }
}

}  // namespace Classes::Impl::UI
