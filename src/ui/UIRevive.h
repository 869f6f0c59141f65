#pragma once
// The revive offer: a screen that asks the player to watch a rewarded video to go on.
#include <functional>

#include "core/SingletonBehaviour.h"

namespace Classes::Impl::UI {

class UIGameplayGroup;

class UIRevive final : public Core::SingletonBehaviour<UIRevive> {
    RAILSHOT_TYPE(UIRevive, "Classes.Impl.UI.UIRevive")

public:
    static constexpr const char* HostageDeathReviveContext = "HostageDeathRevive";
    static constexpr const char* PlayerDeathReviveContext = "PlayerDeathRevive";

    Engine::Ref<UIGameplayGroup> Screen;

    /// Offers a revive after a killed hostage; `onAnswer(revived)` runs once.
    void ShowHostageDeathRevive(std::function<void(bool)> onAnswer);
    /// Offers a revive while the killing bullet is held; `onAnswer(revived)` runs once.
    void ShowPlayerDeathRevive(std::function<void(bool)> onAnswer);
    /// The screen's buttons: watch the video, or decline.
    void OnReviveClick();
    void OnSkipClick();
    bool IsShown() const { return static_cast<bool>(pendingAnswer); }

    bool InvokeMethod(std::string_view method) override;
    void Visit(Engine::FieldVisitor& v) override;

private:
    void Answer(bool revived);
    std::function<void(bool)> pendingAnswer;
    const char* context = HostageDeathReviveContext;
};

}  // namespace Classes::Impl::UI
