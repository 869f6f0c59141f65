#include "ui/UIRevive.h"

#include "services/Ads.h"
#include "ui/UIGameplayGroup.h"

namespace Classes::Impl::UI {

void UIRevive::Visit(Engine::FieldVisitor& v) { v("Screen", Screen); }

bool UIRevive::InvokeMethod(std::string_view method) {
    if (method == "OnReviveClick") OnReviveClick();
    else if (method == "OnSkipClick") OnSkipClick();
    else return false;
    return true;
}

void UIRevive::ShowHostageDeathRevive(std::function<void(bool)> onAnswer) {
    context = HostageDeathReviveContext;
    pendingAnswer = std::move(onAnswer);
    if (Screen) Screen->ShouldBeVisible = true;
}

void UIRevive::ShowPlayerDeathRevive(std::function<void(bool)> onAnswer) {
    context = PlayerDeathReviveContext;
    pendingAnswer = std::move(onAnswer);
    if (Screen) Screen->ShouldBeVisible = true;
}

void UIRevive::OnReviveClick() {
    if (!pendingAnswer) return;
    Engine::Ref<UIRevive> self(this);
    SDK::Ads::RewardedVideo(
        [self](bool rewarded) {
            if (self) self->Answer(rewarded);
        },
        context);
}

void UIRevive::OnSkipClick() { Answer(false); }

void UIRevive::Answer(bool revived) {
    if (Screen) Screen->ShouldBeVisible = false;
    if (auto answer = std::move(pendingAnswer)) answer(revived);
}

}  // namespace Classes::Impl::UI
