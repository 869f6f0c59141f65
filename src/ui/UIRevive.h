#pragma once
// The revive offer: after a death or a killed hostage it asks the player to watch a rewarded
// video to go on. A video that was not watched to the end keeps the offer up for another try.
#include <functional>
#include <string>

#include "core/GameScheduler.h"
#include "core/SingletonBehaviour.h"
#include "ui/UIBlinker.h"

namespace Classes::Impl::UI {

class UIRevive final : public Core::SingletonBehaviour<UIRevive> {
    RAILSHOT_TYPE(UIRevive, "Classes.Impl.UI.UIRevive")

public:
    static constexpr const char* HostageDeathReviveContext = "HostageDeathRevive";
    static constexpr const char* PlayerDeathReviveContext = "PlayerDeathRevive";

    /// The offer's root; a screen group on it is faded in and out as well.
    Engine::Ref<Engine::GameObject> Root;
    Engine::Ref<Engine::GameObject> PlayerExtraUI;
    Engine::Ref<Engine::GameObject> HostageExtraUI;
    /// Real seconds from the request until the offer shows.
    float PlayerDelay = 0;
    float HostageDelay = 0;
    /// Covers the switch to the offer after the player's death (unscaled).
    UIBlinker::BlinkInfo ReviveBlink;

    /// Offers a revive after a killed hostage; `callback(revived)` runs once.
    void ShowHostageDeathRevive(std::function<void(bool)> callback);
    /// Offers a revive while the killing bullet is held; `callback(revived)` runs once.
    void ShowPlayerDeathRevive(std::function<void(bool)> callback);
    /// true: watch the video (the offer closes only when it was watched to the end); false: decline.
    void OnResultReceived(bool isReviveAccepted);
    void OnReviveClick() { OnResultReceived(true); }
    void OnSkipClick() { OnResultReceived(false); }
    /// The offer is up and waits for an answer.
    bool IsShown() const { return static_cast<bool>(lastCallback); }
    const std::string& LastContext() const { return lastContext; }

    bool InvokeMethod(std::string_view method) override;
    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void Show(Engine::GameObject* extraUI, const char* context, std::function<void(bool)> callback);
    void SetShown(bool shown);
    void Hide(bool result);

    std::function<void(bool)> lastCallback;
    std::string lastContext;
    Core::GameScheduler::Handle pendingShow;
};

}  // namespace Classes::Impl::UI
