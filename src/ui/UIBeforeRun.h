#pragma once
// The screen before a run: instructions and hints, the settings panel (with the privacy-consent
// entry where consent is required) and the shop button from ShopStartLevel on.
#include "ui/UIGameplayGroup.h"

namespace Classes::Impl::UI {

class UIBeforeRun final : public UIGameplayGroup {
    RAILSHOT_TYPE(UIBeforeRun, "Classes.Impl.UI.UIBeforeRun")

public:
    Engine::Ref<UIGameplayGroup> SettingsButton;
    Engine::Ref<UIGameplayGroup> Instructions;
    Engine::Ref<UIGameplayGroup> Settings;
    Engine::Ref<Engine::GameObject> SettingsGDPRPanel;
    Engine::Ref<Engine::GameObject> BurstFireInstructions;
    Engine::Ref<Engine::GameObject> DontKillHostage;
    int DontKillHostageLevel = 0;
    Engine::Ref<Engine::GameObject> ShopInstructions;
    int ShopInstructionsMinLevel = 0;
    int ShopInsctructionsMaxLevel = 0;
    int ShopStartLevel = 2;
    Engine::Ref<Engine::GameObject> ShopButton;

    bool IsSettingsClicked() const { return isSettingsClicked; }
    void OnSettingsClick() { isSettingsClicked = true; }
    void OnSettingsCloseClick() { isSettingsClicked = false; }
    void OnShopClick();
    void OnGDPRClick();

    void Visit(Engine::FieldVisitor& v) override;
    bool InvokeMethod(std::string_view method) override;
    void Awake() override;
    void OnDisable() override { isSettingsClicked = false; }
    void Update() override;

private:
    void UpdateHints(int level);
    bool isSettingsClicked = false;
};

}  // namespace Classes::Impl::UI
