/*
 * Presents progress towards the next weapon and offers to unlock it early for a rewarded video.
 * SetupAndShow collapses the panel and schedules its opening; ShowContent then sets the icons,
 * runs the percentage and either offers the button or starts a closing timer. Both paths end by
 * setting animationFinished. Scheduled handles are kept in a list and tweens are tagged with a
 * target, so CancelPending can stop everything when the panel restarts, is disabled or is
 * destroyed.
 */
#include "ui/UINewWeapon.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/FeedbackPlayer.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponUnlocks.h"
#include "gameplay/World.h"
#include "services/Ads.h"
#include "ui/UICompleted.h"

namespace Classes::Impl::UI {
namespace {
using Gameplay::WeaponUnlocks;

// Null when there is no world, so callers must test the result.
const Gameplay::Weapon* TemplateOf(Gameplay::WeaponType type) {
    return Gameplay::World::IsExist() ? Gameplay::World::Instance()->GetWeaponTemplate(type) : nullptr;
}

Engine::TweenManager& Tweens() { return Engine::Runtime::Current().Tweens(); }
}  // namespace

void UINewWeapon::Visit(Engine::FieldVisitor& v) {
    UIGameplayGroup::Visit(v);
    v("Background", Background);
    v("Foreground", Foreground);
    v("ShowDelay", ShowDelay);
    v("BackgroundWidthTween", BackgroundWidthTween);
    v("ForegroundScaleTweeen", ForegroundScaleTweeen);
    v("UnlockInAdvanceButton", UnlockInAdvanceButton);
    v("WeaponFillIcon", WeaponFillIcon);
    v("WeaponPercentage", WeaponPercentage);
    v("WeaponPercentageAnimFeedbacks", WeaponPercentageAnimFeedbacks);
    v("WeaponPercentageAnimDelay", WeaponPercentageAnimDelay);
    v("WeaponPercentageAnimData", WeaponPercentageAnimData);
    v("WeaponIcons", WeaponIcons);
}

bool UINewWeapon::InvokeMethod(std::string_view method) {
    // Only this one name is handled; false tells the caller that the method was not found here.
    if (method != "OnUnlockInAdvanceClick") return false;
    OnUnlockInAdvanceClick();
    return true;
}

void UINewWeapon::Awake() {
    UIGameplayGroup::Awake();
    // The authored sizes must be saved before SetupAndShow sets them to zero, because they are the
    // end values of the opening tweens.
    if (Background) savedBackgroundSize = Background->SizeDelta;
    if (Foreground) savedForegroundScale = Foreground->transform().localScale();
    if (UnlockInAdvanceButton) savedButtonScale = UnlockInAdvanceButton->transform().localScale();
    if (WeaponPercentage) percentageFormat = WeaponPercentage->Content;
}

bool UINewWeapon::ShouldShow() { return WeaponUnlocks::GetWeaponUnlockPercentFromTo().weapon.has_value(); }

// Takes percent from 0 to 100, while the fill image takes 0 to 1. The text drops the fraction, so
// 66.9 fills to 0.669 but reads 66.
void UINewWeapon::SetUnlockPercentage(float value) {
    unlockPercentage = value;
    if (WeaponFillIcon) WeaponFillIcon->SetFillAmount(value / 100.0f);
    if (WeaponPercentage)
        WeaponPercentage->Content = fmt::format(fmt::runtime(percentageFormat), static_cast<int>(value));
}

void UINewWeapon::SetupAndShow() {
    // Comes first so that a repeated call cannot leave two delayed openings or old tweens working
    // against the new collapsed state.
    CancelPending();
    if (Background) Background->SizeDelta = {0, savedBackgroundSize.y};
    if (Foreground) Foreground->transform().SetLocalScale({0, 0, 0});
    ShouldBeVisible = false;
    HideImmediately();
    // Marks the time from this call on as a show in progress, although the panel itself is still
    // hidden; OnDisable clears it.
    showDelayed = true;
    animationFinished = false;
    Engine::Ref<UINewWeapon> self(this);
    pending.push_back(Core::GameScheduler::Schedule(ShowDelay, [self] {
        UINewWeapon* panel = self.Get();
        if (!panel) return;
        panel->ShouldBeVisible = true;
        panel->ShowContent();
        if (Engine::RectTransform* background = panel->Background.Get()) {
            Engine::Ref<Engine::RectTransform> bg(background);
            // The closures hold references and test them on each step, so the tween tolerates the
            // background being destroyed before it ends.
            Tweens().To([bg] { return bg ? bg->SizeDelta.x : 0.0f; },
                        [bg](float w) {
                            if (bg) bg->SizeDelta.x = w;
                        },
                        panel->savedBackgroundSize.x, panel->BackgroundWidthTween.Time)
                .SetEase(panel->BackgroundWidthTween.Ease)
                .SetUpdate(true)
                .SetTarget(panel);
        }
        if (Engine::RectTransform* foreground = panel->Foreground.Get()) {
            Engine::Ref<Engine::Transform> fg(&foreground->transform());
            Tweens().To([fg] { return fg ? fg->localScale() : Engine::Vector3{}; },
                        [fg](Engine::Vector3 s) {
                            if (fg) fg->SetLocalScale(s);
                        },
                        panel->savedForegroundScale, panel->ForegroundScaleTweeen.Time)
                .SetEase(panel->ForegroundScaleTweeen.Ease)
                .SetUpdate(true)
                .SetTarget(panel);
        }
    }, true));
}

void UINewWeapon::ShowContent() {
    const auto progress = WeaponUnlocks::GetWeaponUnlockPercentFromTo();
    if (progress.weapon)
        if (const Gameplay::Weapon* next = TemplateOf(*progress.weapon))
            for (const auto& icon : WeaponIcons)
                if (icon && !next->Icon.empty()) icon->Sprite = next->Icon;
    // The percentage starts at the old progress and counts up to the new one, on its own delay and
    // independently of the opening tweens.
    RunPercentage(static_cast<float>(progress.from), static_cast<float>(progress.to), {});
    // Without a button there is nothing more to wait for, so the panel counts as finished at once;
    // with one, the flag is lowered again below until a timer raises it.
    animationFinished = true;
    if (!UnlockInAdvanceButton) return;
    UnlockInAdvanceButton->SetActive(false);
    const Gameplay::Weapon* next = progress.weapon ? TemplateOf(*progress.weapon) : nullptr;
    animationFinished = false;
    if (next && SDK::Ads::HasRewardedVideo() && WeaponUnlocks::CanUnlockInAdvance(*next)) {
        Engine::Ref<UINewWeapon> self(this);
        // Waits for the foreground's growth time, so the button appears only after the foreground
        // has reached its full scale.
        pending.push_back(Core::GameScheduler::Schedule(ForegroundScaleTweeen.Time, [self] {
            if (UINewWeapon* panel = self.Get()) panel->OfferUnlockInAdvance();
        }, true));
    } else {
        // ShowDelay has already passed and is subtracted: a minimum of 2 s with a delay of 0.5 s
        // leaves 1.5 s. A longer delay gives 0 rather than a negative time.
        FinishAfter(std::max(MinDelayAfterRV() - ShowDelay, 0.0f));
    }
}

void UINewWeapon::OfferUnlockInAdvance() {
    Engine::GameObject* button = UnlockInAdvanceButton.Get();
    if (!button) return;
    button->SetActive(true);
    Engine::Ref<Engine::Transform> t(&button->transform());
    // Scaled to zero before the tween reads its start value, so the button grows from nothing to
    // its authored scale.
    t->SetLocalScale({0, 0, 0});
    Engine::Ref<UINewWeapon> self(this);
    Tweens().To([t] { return t ? t->localScale() : Engine::Vector3{}; },
                [t](Engine::Vector3 s) {
                    if (t) t->SetLocalScale(s);
                },
                savedButtonScale, ButtonGrowTime)
        .SetEase(Engine::Ease::OutBack)
        .SetUpdate(true)
        .SetTarget(this)
        .OnComplete([self] {
            if (UINewWeapon* panel = self.Get())
                panel->FinishAfter(std::max(panel->MinDelayAfterRV() - panel->ShowDelay - ButtonSettleMargin, 0.0f));
        });
}

// The enclosing completion screen supplies the delay; a panel placed outside one uses 2 s.
float UINewWeapon::MinDelayAfterRV() const {
    const auto* completed = gameObject().GetComponentInParent<UICompleted>();
    return completed ? completed->MinDelayAfterRV : 2.0f;
}

void UINewWeapon::FinishAfter(float seconds) {
    Engine::Ref<UINewWeapon> self(this);
    pending.push_back(Core::GameScheduler::Schedule(seconds, [self] {
        if (UINewWeapon* panel = self.Get()) panel->animationFinished = true;
    }, true));
}

void UINewWeapon::RunPercentage(float from, float to, std::function<void()> onCompleted) {
    // Shows the start value during the tween's delay, instead of whatever an earlier run left
    // behind.
    SetUnlockPercentage(from);
    Engine::Ref<UINewWeapon> self(this);
    Engine::Ref<Engine::FeedbackPlayer> feedbacks = WeaponPercentageAnimFeedbacks;
    // The percentage tween has the field's address as its own target, so restarting it leaves the
    // panel's width, scale and button tweens running.
    Tweens().Kill(&unlockPercentage);
    Tweens().To([self] { return self ? self->unlockPercentage : 0.0f; },
                [self](float value) {
                    if (self) self->SetUnlockPercentage(value);
                },
                to, WeaponPercentageAnimData.Time)
        .SetEase(WeaponPercentageAnimData.Ease)
        .SetDelay(WeaponPercentageAnimDelay)
        .SetUpdate(true)
        .SetTarget(&unlockPercentage)
        .OnComplete([feedbacks, done = std::move(onCompleted)] {
            if (feedbacks) feedbacks->Play();
            if (done) done();
        });
}

void UINewWeapon::OnUnlockInAdvanceClick() {
    const auto progress = WeaponUnlocks::GetWeaponUnlockPercentFromTo();
    if (!progress.weapon) return;
    // Fixed at the click, so the unlock applies to the weapon on offer then, even if progress
    // changes while the video plays.
    const Gameplay::WeaponType type = *progress.weapon;
    Engine::Ref<UINewWeapon> self(this);
    SDK::Ads::RewardedVideo([self, type](bool watched) {
        UINewWeapon* panel = self.Get();
        const Gameplay::Weapon* weapon = TemplateOf(type);
        if (!watched || !panel || !weapon) return;
        WeaponUnlocks::UnlockInAdvance(*weapon);
        // Continues from the whole percent on display: 66.7 restarts at 66 and runs to 100,
        // replacing a count still under way.
        panel->RunPercentage(std::floor(panel->unlockPercentage), 100, {});
        if (panel->UnlockInAdvanceButton) panel->UnlockInAdvanceButton->SetActive(false);
    }, UnlockInAdvanceContext);
}

void UINewWeapon::CancelPending() {
    for (auto& handle : pending) Core::GameScheduler::Cancel(handle);
    pending.clear();
    // Tweens belong to the current runtime, which may already be gone during teardown, so they are
    // touched only while one exists. Both targets need killing, the panel and the percentage
    // field.
    if (Engine::Runtime::HasCurrent()) {
        Tweens().Kill(this);
        Tweens().Kill(&unlockPercentage);
    }
}

void UINewWeapon::OnDisable() {
    // Cancelled before the state is reset, so no delayed opening can make the panel visible again
    // or raise animationFinished afterwards.
    CancelPending();
    ShouldBeVisible = false;
    HideImmediately();
    showDelayed = false;
    animationFinished = false;
}

void UINewWeapon::OnDestroy() { CancelPending(); }

}  // namespace Classes::Impl::UI
