#pragma once
// One answer button of the question screen: its label and icon, both in the answer's colour
// together with the button's outline. A click passes the answer to the question screen.
#include "engine/Component.h"
#include "gameplay/RecordAnswer.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Classes::Impl::UI {

class UIRecordAnswer final : public Engine::Component {
    RAILSHOT_TYPE(UIRecordAnswer, "Classes.Impl.UI.UIRecordAnswer")

public:
    Engine::Ref<Engine::Image> Icon;
    Engine::Ref<Engine::Text> Text;
    /// The outline of the button's shape.
    Engine::Ref<Engine::Image> Outline;

    const Gameplay::RecordAnswer& Answer() const { return answer; }
    /// Shows the icon only when the answer has one and the label only when its text is not blank.
    void Setup(const Gameplay::RecordAnswer& shown);
    void OnClick();

    bool InvokeMethod(std::string_view method) override;
    void Visit(Engine::FieldVisitor& v) override;

private:
    Gameplay::RecordAnswer answer;
};

}  // namespace Classes::Impl::UI
