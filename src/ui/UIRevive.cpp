/*
 * Runs the revive offer as a chain of callbacks: a request waits out its delay, a player's death
 * then passes through a blink, and Show stores the caller's callback and raises the root. A
 * non-empty lastCallback is what marks the offer as open: OnResultReceived ignores answers without
 * it, and Hide consumes it. Both kinds of request share pendingShow, so a new one replaces one
 * that is still waiting.
 */
#include "ui/UIRevive.h"

#include "engine/GameObject.h"
#include "services/Ads.h"
#include "services/Robo.h"
#include "ui/UIBlinker.h"
#include "ui/UIGameplayGroup.h"

namespace Classes::Impl::UI {

void UIRevive::Visit(Engine::FieldVisitor& v) {
    v("Root", Root);
    v("PlayerExtraUI", PlayerExtraUI);
    v("HostageExtraUI", HostageExtraUI);
    v("PlayerDelay", PlayerDelay);
    v("HostageDelay", HostageDelay);
    v("ReviveBlink", ReviveBlink);
}

bool UIRevive::InvokeMethod(std::string_view method) {
    if (method == "OnReviveClick") OnReviveClick();
    else if (method == "OnSkipClick") OnSkipClick();
    else return false;
    return true;
}

void UIRevive::Awake() {
    SingletonBehaviour::Awake();
    if (PlayerExtraUI) PlayerExtraUI->SetActive(false);
    if (HostageExtraUI) HostageExtraUI->SetActive(false);
}

void UIRevive::OnDestroy() {
    Core::GameScheduler::Cancel(pendingShow);
    SingletonBehaviour::OnDestroy();
}

void UIRevive::ShowHostageDeathRevive(std::function<void(bool)> callback) {
    Core::GameScheduler::Cancel(pendingShow);
    Engine::Ref<UIRevive> self(this);
    // Mutable because the callback is moved out of the closure, which makes the lambda good for a
    // single call.
    auto show = [self, callback = std::move(callback)]() mutable {
        if (UIRevive* r = self.Get()) r->Show(r->HostageExtraUI.Get(), HostageDeathReviveContext, std::move(callback));
    };
    // A delay of zero or less shows the offer within this call, without going through the
    // scheduler.
    if (HostageDelay <= 0) show();
    else pendingShow = Core::GameScheduler::Schedule(HostageDelay, std::move(show), true);
}

void UIRevive::ShowPlayerDeathRevive(std::function<void(bool)> callback) {
    Core::GameScheduler::Cancel(pendingShow);
    Engine::Ref<UIRevive> self(this);
    auto blinkThenShow = [self, callback = std::move(callback)]() mutable {
        UIRevive* r = self.Get();
        if (!r) return;
        // OnDestroy cancels the timer but not a blink under way, so this step looks the object up
        // again.
        auto show = [self, callback = std::move(callback)]() mutable {
            if (UIRevive* revive = self.Get())
                revive->Show(revive->PlayerExtraUI.Get(), PlayerDeathReviveContext, std::move(callback));
        };
        if (!UIBlinker::IsExist()) {
            show();
            return;
        }
        UIBlinker::Instance()->StartBlink(r->ReviveBlink, std::move(show), nullptr, true);
    };
    if (PlayerDelay <= 0) blinkThenShow();
    else pendingShow = Core::GameScheduler::Schedule(PlayerDelay, std::move(blinkThenShow), true);
}

void UIRevive::Show(Engine::GameObject* extraUI, const char* context, std::function<void(bool)> callback) {
    // Stored before the rest, as the OnResultReceived call below returns at once while
    // lastCallback is empty.
    lastCallback = std::move(callback);
    lastContext = context;
    SetShown(true);
    if (extraUI) extraUI->SetActive(true);
    // The test-lab driver taps no buttons; its rewarded videos are granted at once.
    if (SDK::Robo::IsEnabled()) OnResultReceived(true);
}

void UIRevive::SetShown(bool shown) {
    Engine::GameObject* root = Root.Get();
    if (!root) return;
    if (shown) root->SetActive(true);
    // A root with a screen group is not deactivated here: hiding only clears ShouldBeVisible,
    // which leaves the object active for the group's fade.
    if (auto* group = root->GetComponent<UIGameplayGroup>()) group->ShouldBeVisible = shown;
    else root->SetActive(shown);
}

void UIRevive::OnResultReceived(bool isReviveAccepted) {
    // Drops an answer that comes with no offer open, such as a second tap after Hide.
    if (!lastCallback) return;
    if (!isReviveAccepted) {
        Hide(false);
        return;
    }
    Engine::Ref<UIRevive> self(this);
    SDK::Ads::RewardedVideo(
        [self](bool rewarded) {
            // An unfinished video leaves the offer up: the player may try again or decline.
            if (UIRevive* r = self.Get(); r && rewarded) r->Hide(true);
        },
        lastContext);
}

void UIRevive::Hide(bool result) {
    if (PlayerExtraUI) PlayerExtraUI->SetActive(false);
    if (HostageExtraUI) HostageExtraUI->SetActive(false);
    SetShown(false);
    // The callback is taken out before it is called, so IsShown is already false inside it and it
    // may request another offer. A moved-from std::function has an unspecified value, hence the
    // explicit nullptr.
    if (auto callback = std::move(lastCallback)) {
        lastCallback = nullptr;
        callback(result);
    }
}

}  // namespace Classes::Impl::UI
