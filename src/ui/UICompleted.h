#pragma once
// The level-completed screen: continue to the next level, and, when coins were taken in the
// run and a rewarded video is ready, the offer to multiply them by watching it.
#include <string>

#include "ui/UIGameplayGroup.h"
#include "ui/UINewWeapon.h"

#include "engine/ui/Text.h"

namespace Classes::Impl::UI {

class UICompleted final : public UIGameplayGroup {
    RAILSHOT_TYPE(UICompleted, "Classes.Impl.UI.UICompleted")

public:
    static constexpr const char* CoinsMlpContext = "CoinsMlp";

    Engine::Ref<Engine::GameObject> Main;
    /// The progress toward the next weapon, shown when a level is finished.
    Engine::Ref<UINewWeapon> NewWeapon;
    /// Real seconds after the screen appeared before a held weapon panel lets it go on.
    static constexpr float MinShownTime = 0.4f;
    /// Test-lab taps are ignored this long (real seconds) after the level finished.
    float ClickMinTimeFromStateChange = 0.5f;
    Engine::Ref<UIGameplayGroup> TapToContinue;
    Engine::Ref<Engine::GameObject> ContinueButton;
    Engine::Ref<Engine::GameObject> CoinsMlpRoot;
    Engine::Ref<Engine::Text> CoinsMlpText;
    /// "{0}" is the displayed coin count of the run.
    std::string CoinsMlpFormat = "+{0}";
    Engine::Ref<Engine::GameObject> CoinsMlpRVButton;
    float CoinsMlp = 2;
    /// Real seconds the weapon-progress panel keeps the screen from being continued.
    float MinDelayAfterRV = 2;

    bool CanClick() const;
    /// The offer's rewarded-video button.
    void OnCoinsMlpCick();
    /// Continues to the next level; screen taps count only while the test-lab driver plays.
    void OnClick(bool fromScreenTap);

    void Visit(Engine::FieldVisitor& v) override;
    bool InvokeMethod(std::string_view method) override;
    void OnEnable() override;
    void Update() override;

private:
    void RefreshCoinsText();
    void UpdateWidgets();
    void ContinueOnDriverTap();
    float enableTime = 0;
};

}  // namespace Classes::Impl::UI
