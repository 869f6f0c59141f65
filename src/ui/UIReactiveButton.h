#pragma once
// A button that gives way under the finger: its content shrinks while pressed and springs back
// when released (on unscaled time), and every click plays its click feedback (by default the
// game-wide one, the feedback player on the scene object named "DefaultClickFeedbacks") before
// OnClick. Screens that react to plain taps play the game-wide feedback through
// PlayDefaultClickFeedbacks.
#include "core/TweenData.h"
#include "engine/Component.h"

namespace Engine {
class Button;
class FeedbackPlayer;
class GameObject;
}  // namespace Engine

namespace Classes::Impl::UI {

class UIReactiveButton : public Engine::Component {
    RAILSHOT_TYPE(UIReactiveButton, "Classes.Impl.UI.UIReactiveButton")

public:
    static constexpr const char* DefaultClickFeedbacksName = "DefaultClickFeedbacks";

    /// The part that is scaled; the button's first child when not authored.
    Engine::Ref<Engine::GameObject> ScaleContent;
    float ScaleMlp = 0.85f;
    Core::TweenData Down{0.08f, Engine::Ease::OutQuad};
    Core::TweenData Up{0.15f, Engine::Ease::OutBack};
    /// The game-wide click feedback when not authored.
    Engine::Ref<Engine::FeedbackPlayer> ClickFeedbacks;

    /// The game-wide click feedback, or null when the scenes have none.
    static Engine::FeedbackPlayer* DefaultClickFeedbacks();
    static void PlayDefaultClickFeedbacks();

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    float DefaultScale() const { return defaultScale; }

protected:
    /// What a click does after its feedback; nothing here.
    virtual void OnClick() {}

private:
    void HandleClick();
    void HandlePress();
    void HandleRelease();
    void ScaleContentTo(float end, const Core::TweenData& tween);

    Engine::Ref<Engine::Button> button;
    float defaultScale = 1;
};

}  // namespace Classes::Impl::UI
