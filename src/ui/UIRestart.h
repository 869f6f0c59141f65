#pragma once
#include "engine/Component.h"
#include "ui/UIBlinker.h"

namespace Classes::Impl::UI {

/// A restart button: retries the level through a blink, ignoring clicks until the reload begins.
class UIRestart final : public Engine::Component {
    RAILSHOT_TYPE(UIRestart, "Classes.Impl.UI.UIRestart")

public:
    UIBlinker::BlinkInfo Blink;

    void OnClick();
    bool InvokeMethod(std::string_view method) override;
    void Visit(Engine::FieldVisitor& v) override { v("Blink", Blink); }

private:
    bool clicked = false;
};

}  // namespace Classes::Impl::UI
