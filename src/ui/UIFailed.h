#pragma once
// The failed screen: a blinking tap-to-restart prompt, and after a killed hostage a typed-out
// reproach. A tap anywhere restarts the level half a second after it failed.
#include <string>

#include "core/GameScheduler.h"
#include "ui/UIGameplayGroup.h"

#include "engine/render/TextTypewriter.h"
#include "engine/ui/Blinking.h"

namespace Classes::Impl::UI {

class UIFailed final : public UIGameplayGroup {
    RAILSHOT_TYPE(UIFailed, "Classes.Impl.UI.UIFailed")

public:
    /// Real seconds after the failure before a tap restarts.
    static constexpr float RestartTapDelay = 0.5f;

    Engine::Ref<Engine::Blinking> TapToRestartBlink;
    Engine::Ref<Engine::TextTypewriter> KillHostageTextPlayer;
    float KillHostageTextDelay = 0.5f;
    Engine::Ref<Engine::GameObject> KillHostageBg;

    void OnClick();

    void Visit(Engine::FieldVisitor& v) override;
    bool InvokeMethod(std::string_view method) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetHostageTextActive(bool active);
    void ShowHostageText();
    std::string killHostageText;
    Core::GameScheduler::Handle hostageTextEvent;
};

}  // namespace Classes::Impl::UI
