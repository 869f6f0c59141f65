/*
 * Offers a random locked skin of the held weapon for a rewarded video and shows it as a live
 * preview. Enabling the component, loading a map or reskinning the weapon leads to Invalidate,
 * which asks GetSkinData for an offer, stores its skin and weapon type, and replaces the preview;
 * GrowIn then reveals Root after a delay. OnClick works from the stored offer, not from a fresh
 * query, so the player gets the skin that was pictured. Delayed callbacks hold an Engine::Ref to
 * the component and check it before use, since the component may be gone by then.
 */
#include "ui/UISkinRect.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RawImage.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/Player.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponSkinData.h"
#include "services/Ads.h"
#include "ui/UISkinOffer.h"
#include "ui/WeaponRTPreview.h"

namespace Classes::Impl::UI {
namespace {
Gameplay::Weapon* HeldWeapon() {
    return Gameplay::Player::IsExist() ? Gameplay::Player::Instance()->GetWeapon() : nullptr;
}

// Null entries in Skins are skipped, so the result is null only when no locked skin is left. The
// empty check has to come before the draw, because there is no valid index into an empty list.
std::shared_ptr<Gameplay::WeaponSkinData> RandomLockedSkin(const Gameplay::Weapon& weapon) {
    std::vector<std::shared_ptr<Gameplay::WeaponSkinData>> locked;
    for (const auto& skin : weapon.Skins)
        if (skin && !Gameplay::Weapon::IsSkinUnlocked(*skin)) locked.push_back(skin);
    if (locked.empty()) return nullptr;
    return locked[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(locked.size())))];
}

bool IsOfferDue() { return UISkinOffer::IsExist() && UISkinOffer::Instance()->GetOfferToShow(); }
}  // namespace

void UISkinRect::Visit(Engine::FieldVisitor& v) {
    v("Root", Root);
    v("Preview", Preview);
    v("MinLevel", MinLevel);
    v("ShowDelay", ShowDelay);
    v("ShowTween", ShowTween);
}

bool UISkinRect::InvokeMethod(std::string_view method) {
    if (method != "OnClick") return false;
    OnClick();
    return true;
}

void UISkinRect::Awake() {
    if (Root) Root->SetActive(false);
    // Subscribed from Awake to OnDestroy, not per enable, so these events also arrive while the
    // component is disabled; that is why both handlers test IsActiveAndEnabled.
    Gameplay::Events::WeaponReskinned.Add(this, &UISkinRect::OnWeaponReskinned);
    Gameplay::Events::MapWasLoaded.Add(this, &UISkinRect::OnMapWasLoaded);
}

void UISkinRect::OnDestroy() {
    Gameplay::Events::WeaponReskinned.Remove(this, &UISkinRect::OnWeaponReskinned);
    Gameplay::Events::MapWasLoaded.Remove(this, &UISkinRect::OnMapWasLoaded);
    DestroyPreview();
}

void UISkinRect::OnEnable() {
    SingletonBehaviour::OnEnable();
    Engine::Ref<UISkinRect> self(this);
    // The first offer waits FramesBeforeFirstShow frames (4). The component may be disabled or
    // destroyed in that time, so both are checked again when the callback runs.
    Core::GameScheduler::ScheduleInNextFrame([self] {
        if (UISkinRect* rect = self.Get(); rect && rect->IsActiveAndEnabled()) rect->Invalidate(true);
    }, FramesBeforeFirstShow);
}

void UISkinRect::OnDisable() {
    SingletonBehaviour::OnDisable();
    DestroyPreview();
    if (Root) Root->SetActive(false);
    // Until the next Invalidate, both event handlers do nothing, so a re-enabled component makes
    // its first offer through the delayed call in OnEnable.
    isInvalidated = false;
}

void UISkinRect::OnWeaponReskinned(Gameplay::Weapon*) {
    // Only an offer on screen is refreshed, and without the grow-in, so the picture changes in
    // place.
    if (isInvalidated && IsActiveAndEnabled() && Root && Root->activeSelf()) Invalidate(false);
}

void UISkinRect::OnMapWasLoaded() {
    // The screens live through the whole session: every level's before-run screen offers afresh,
    // also after a level that had none to offer.
    if (isInvalidated && IsActiveAndEnabled()) Invalidate(true);
}

UISkinRect::Offer UISkinRect::GetSkinData() {
    // The method is static and can run without an instance; the minimum level is then 0. With
    // MinLevel 2, LevelNumber 0 and 1 give an empty offer and 2 is the first that can pass.
    const int minLevel = IsExist() ? Instance()->MinLevel : 0;
    if (!Gameplay::Game::IsExist() || Gameplay::Game::Instance()->LevelNumber() < minLevel) return {};
    Gameplay::Weapon* weapon = HeldWeapon();
    if (!weapon || IsOfferDue() || !SDK::Ads::HasRewardedVideo() || !weapon->HasLockedSkins()) return {};
    return {weapon, RandomLockedSkin(*weapon)};
}

void UISkinRect::Invalidate(bool andShow) {
    const Offer offer = GetSkinData();
    offeredType = offer.weapon ? std::optional(offer.weapon->Type) : std::nullopt;
    offeredSkin = offer.skin;
    // Set even when there turns out to be nothing to offer, so that OnMapWasLoaded tries again on
    // the next level.
    isInvalidated = true;
    if (!offer.weapon || !offer.skin) {
        if (Root) Root->SetActive(false);
        return;
    }
    if (Root) Root->SetActive(true);
    ReplacePreview(offer);
    // With andShow false the new preview stays visible at once. Otherwise Root is hidden again and
    // GrowIn reveals it after ShowDelay, provided an offered skin is still stored by then.
    if (!andShow || !Root) return;
    Root->SetActive(false);
    Engine::Ref<UISkinRect> self(this);
    Core::GameScheduler::Schedule(ShowDelay, [self] {
        if (UISkinRect* rect = self.Get(); rect && rect->IsActiveAndEnabled() && rect->offeredSkin) rect->GrowIn();
    }, true);
}

void UISkinRect::GrowIn() {
    Engine::GameObject* root = Root.Get();
    if (!root) return;
    root->SetActive(true);
    Engine::Ref<Engine::Transform> t(&root->transform());
    // Scale starts at zero and a single value drives all three axes up to 1. The tween reads and
    // writes through a Ref, so it does nothing once the transform is gone.
    t->SetLocalScale({0, 0, 0});
    Engine::Runtime::Current()
        .Tweens()
        .To([t] { return t ? t->localScale().x : 0.0f; },
            [t](float s) {
                if (t) t->SetLocalScale({s, s, s});
            },
            1.0f, ShowTween.Time)
        .SetEase(ShowTween.Ease)
        .SetUpdate(true)
        .SetTarget(this);
}

void UISkinRect::ReplacePreview(const Offer& offer) {
    // The old preview object is destroyed before its Ref is overwritten; otherwise nothing here
    // could reach it any more.
    DestroyPreview();
    livePreview = WeaponRTPreview::CreatePreviewForWeapon(*offer.weapon, offer.skin, PreviewSize, true);
    if (Preview && livePreview) Preview->Texture = livePreview->TextureName();
}

void UISkinRect::DestroyPreview() {
    if (WeaponRTPreview* preview = livePreview.Get()) Engine::Destroy(&preview->gameObject());
    livePreview = nullptr;
}

WeaponRTPreview* UISkinRect::LivePreview() const { return livePreview.Get(); }

void UISkinRect::OnClick() {
    // Copied before the video starts, because Invalidate can replace the stored offer while it
    // plays.
    const std::shared_ptr<Gameplay::WeaponSkinData> skin = offeredSkin;
    const std::optional<Gameplay::WeaponType> type = offeredType;
    if (!skin || !type) return;
    Engine::Ref<UISkinRect> self(this);
    SDK::Ads::RewardedVideo([self, skin, type](bool watched) {
        if (!watched) return;
        // The unlock comes before the check that the component still exists, so a watched video
        // counts even if this screen is gone. Root is hidden before ApplySkin, so a
        // WeaponReskinned event raised from there on finds it inactive and makes no new offer.
        Gameplay::Weapon::UnlockSkin(*skin);
        if (UISkinRect* rect = self.Get(); rect && rect->Root) rect->Root->SetActive(false);
        Gameplay::Weapon* held = HeldWeapon();
        // The weapon in hand may have changed during the video. The skin is put on only if the
        // type still matches; otherwise it stays unlocked but is not applied.
        if (held && held->Type == *type)
            held->ApplySkin(skin, true);
        else
            Engine::Log::Error("!(Player.Instance.Weapon != null && Player.Instance.Weapon.Type == prevWeapon.Type)");
    }, RewardedVideoContext);
}

}  // namespace Classes::Impl::UI
