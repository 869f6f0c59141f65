/*
 * Lends a locked weapon skin for a level and, once the level is finished, offers to keep it for a
 * rewarded video. A loaded map looks up an offer for the level and schedules the free popup;
 * accepting it lends the skin to the player's weapon. The Finished state schedules the video popup
 * if the loan was accepted, then resets both answers. currentOffer links these steps and has to be
 * set before a popup or loan can work; the two popups share one root, tween, preview and timer.
 */
#include "ui/UISkinOffer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/Player.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponSkinData.h"
#include "services/Ads.h"
#include "services/Robo.h"
#include "ui/WeaponRTPreview.h"
#include "ui/shop/UIShop.h"

namespace Classes::Impl::UI {
namespace {
Gameplay::Weapon* HeldWeapon() {
    return Gameplay::Player::IsExist() ? Gameplay::Player::Instance()->GetWeapon() : nullptr;
}

void SetActive(Engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}
}  // namespace

void UISkinOffer::SkinOfferEntry::Visit(Engine::FieldVisitor& v) {
    v("SkinWeapon", SkinWeapon);
    v("Skins", Skins);
    v("Level", Level);
}

// Picks the first of Skins that the held weapon also lists. With Skins A, B and a weapon that
// lists only B the result is B; with no player, no weapon or no match it is the first entry, and
// an empty list gives null. The result can therefore change with the weapon in hand.
std::shared_ptr<Gameplay::WeaponSkinData> UISkinOffer::SkinOfferEntry::SkinData() const {
    if (Skins.empty()) return nullptr;
    if (const Gameplay::Weapon* held = HeldWeapon())
        for (const auto& skin : Skins)
            if (std::find(held->Skins.begin(), held->Skins.end(), skin) != held->Skins.end()) return skin;
    return Skins.front();
}

void UISkinOffer::Visit(Engine::FieldVisitor& v) {
    v("Offers", Offers);
    v("Root", Root);
    v("Popup", Popup);
    v("PopupShowTween", PopupShowTween);
    v("FreeSkinContent", FreeSkinContent);
    v("FreeSkinRawImage", FreeSkinRawImage);
    v("RVContent", RVContent);
    v("RVRawImage", RVRawImage);
    v("RaycastBlocker", RaycastBlocker);
    v("FreeSkinShowDelay", FreeSkinShowDelay);
    v("RVOfferShowDelay", RVOfferShowDelay);
}

bool UISkinOffer::InvokeMethod(std::string_view method) {
    if (method == "OnFreeSkinAccept" || method == "OnFreeSkinDecline") {
        OnFreeSkinResult(method == "OnFreeSkinAccept");
        return true;
    }
    if (method == "OnRVAccept" || method == "OnRVDecline") {
        OnRVResult(method == "OnRVAccept");
        return true;
    }
    return false;
}

void UISkinOffer::Awake() {
    // The authored scale is the end value of the show tween, so it is read before ShowPopup first
    // sets the scale to zero.
    if (const Engine::GameObject* popup = Popup.Get()) popupScale = popup->transform().localScale().x;
    Gameplay::Events::MapWasLoaded.Add(this, &UISkinOffer::OnMapWasLoaded);
    Gameplay::Events::StateChanged.Add(this, &UISkinOffer::OnStateChanged);
}

void UISkinOffer::OnDestroy() {
    Gameplay::Events::MapWasLoaded.Remove(this, &UISkinOffer::OnMapWasLoaded);
    Gameplay::Events::StateChanged.Remove(this, &UISkinOffer::OnStateChanged);
    Core::GameScheduler::Cancel(pendingShow);
    if (WeaponRTPreview* preview = livePreview.Get()) Engine::Destroy(&preview->gameObject());
}

// Returns the first entry for this level that has a weapon and a skin still locked. Entries that
// fail are passed over, so of two entries for level 5 the second serves once the first one's skin
// is unlocked. The result points into Offers, which OnMapWasLoaded relies on to compute the index.
const UISkinOffer::SkinOfferEntry* UISkinOffer::GetOfferToShow() const {
    if (SDK::Robo::IsEnabled() || !Gameplay::Game::IsExist()) return nullptr;
    const int level = Gameplay::Game::Instance()->LevelNumber();
    for (const SkinOfferEntry& offer : Offers) {
        if (offer.Level != level) continue;
        const auto skin = offer.SkinData();
        if (skin && offer.SkinWeapon && !Gameplay::Weapon::IsSkinUnlocked(*skin)) return &offer;
    }
    return nullptr;
}

// The index is checked at each use, so the result is null when no offer was chosen or Offers has
// become shorter.
const UISkinOffer::SkinOfferEntry* UISkinOffer::CurrentOffer() const {
    return currentOffer && *currentOffer < Offers.size() ? &Offers[*currentOffer] : nullptr;
}

bool UISkinOffer::IsBlockingInput() {
    if (!IsExist()) return false;
    const Engine::Image* blocker = Instance()->RaycastBlocker.Get();
    return blocker && blocker->gameObject().activeInHierarchy();
}

void UISkinOffer::OnMapWasLoaded() {
    // An accepted loan outlasts a reload of the level: the skin is lent again with no second
    // popup.
    if (freeSkinAccepted) {
        LendSkin();
        return;
    }
    const SkinOfferEntry* offer = GetOfferToShow();
    if (!offer || freeSkinDenied) return;
    // The pointer comes from Offers itself, so the difference is the entry's index: the third
    // entry gives 2.
    currentOffer = static_cast<size_t>(offer - Offers.data());
    // Raised before the delay starts, so input is already blocked while the popup is still to
    // come; HidePopup lowers it.
    SetBlocker(true);
    ShowPopupAfter(FreeSkinShowDelay, Content::FreeSkin);
}

void UISkinOffer::OnFreeSkinResult(bool accepted) {
    HidePopup();
    if (accepted) {
        freeSkinAccepted = true;
        LendSkin();
    } else {
        // A refusal holds until the level is finished, so a reload before that does not ask again.
        freeSkinDenied = true;
    }
}

void UISkinOffer::LendSkin() {
    const SkinOfferEntry* offer = CurrentOffer();
    if (!offer || !offer->SkinWeapon || !Gameplay::Player::IsExist()) return;
    Gameplay::Player& player = *Gameplay::Player::Instance();
    const Gameplay::Weapon* held = player.GetWeapon();
    // A weapon of the offered type stays in hand and is only reskinned.
    if (!held || held->Type != offer->SkinWeapon->Type) player.SetWeapon(offer->SkinWeapon.Get(), true);
    // Read after SetWeapon, since SkinData depends on the weapon in hand.
    const auto skin = offer->SkinData();
    // Looks the weapon up on each run, because the one in hand may have changed or gone by the
    // next frame.
    auto reskin = [skin] {
        if (Gameplay::Weapon* weapon = HeldWeapon()) weapon->Reskin(skin);
    };
    reskin();
    // A fresh copy puts on its own stored skin when it starts: lend the skin again after that.
    Core::GameScheduler::ScheduleInNextFrame(reskin);
}

void UISkinOffer::OnStateChanged() {
    if (!Gameplay::Game::IsExist() || Gameplay::Game::Instance()->State() != Gameplay::GameState::Finished) return;
    if (freeSkinAccepted && SDK::Ads::HasRewardedVideo() && CurrentOffer()) {
        // Unlike the free popup, this one opens without the blocker.
        SetBlocker(false);
        ShowPopupAfter(RVOfferShowDelay, Content::RewardedVideo);
    }
    // Cleared for the next level whether or not a popup was scheduled. currentOffer stays, because
    // the delayed popup and KeepSkin still read it.
    freeSkinAccepted = false;
    freeSkinDenied = false;
}

void UISkinOffer::OnRVResult(bool accepted) {
    if (!accepted) {
        HidePopup();
        return;
    }
    // The video ends later, when this object may already be gone.
    Engine::Ref<UISkinOffer> self(this);
    SDK::Ads::RewardedVideo([self](bool watched) {
        UISkinOffer* offer = self.Get();
        if (!offer || !watched) return;  // an unfinished video leaves the popup up
        offer->KeepSkin();
        offer->HidePopup();
    }, RewardedVideoContext);
}

void UISkinOffer::KeepSkin() {
    const SkinOfferEntry* offer = CurrentOffer();
    Gameplay::Weapon* weapon = offer ? offer->SkinWeapon.Get() : nullptr;
    const auto skin = offer ? offer->SkinData() : nullptr;
    if (!weapon || !skin) return;
    // The stored shop selection changes only if it names another weapon type, so that the selected
    // weapon is the one whose skin is kept.
    if (Shop::UIShop::StoredWeaponType() != weapon->Type)
        Shop::UIShop::SetStoredSelection(Shop::ShopTab::Guns, Shop::UIShop::WeaponItemIndexOf(*weapon));
    Gameplay::Weapon::UnlockSkin(*skin);
    weapon->ApplySkin(skin, false);
}

void UISkinOffer::ShowPopupAfter(float delay, Content content) {
    Core::GameScheduler::Cancel(pendingShow);
    Engine::Ref<UISkinOffer> self(this);
    pendingShow = Core::GameScheduler::Schedule(delay, [self, content] {
        if (UISkinOffer* offer = self.Get()) offer->ShowPopup(content);
    }, true);
}

void UISkinOffer::ShowPopup(Content content) {
    const SkinOfferEntry* offer = CurrentOffer();
    if (!offer || !offer->SkinWeapon) return;
    SetActive(Root.Get(), true);
    if (Engine::GameObject* popup = Popup.Get()) {
        popup->SetActive(true);
        Engine::Ref<Engine::Transform> t(&popup->transform());
        t->SetLocalScale({0, 0, 0});
        // An earlier show tween would go on writing the same scale, so it is killed first. The
        // tweens are tagged with this object and not with the transform, which is also how
        // HidePopup finds them.
        Engine::Runtime::Current().Tweens().Kill(this);
        Engine::Runtime::Current()
            .Tweens()
            .To([t] { return t ? t->localScale().x : 0.0f; },
                [t](float s) {
                    if (t) t->SetLocalScale({s, s, s});
                },
                popupScale, PopupShowTween.Time)
            .SetEase(PopupShowTween.Ease)
            .SetUpdate(true)
            .SetTarget(this);
    }
    SetActive(FreeSkinContent.Get(), content == Content::FreeSkin);
    SetActive(RVContent.Get(), content == Content::RewardedVideo);
    // A preview still alive is reused; HidePopup destroys it, so a popup opened after that gets
    // one for its own offer and skin.
    if (!livePreview)
        livePreview = WeaponRTPreview::CreatePreviewForWeapon(*offer->SkinWeapon, offer->SkinData(), PreviewSize, true);
    Engine::RawImage* image = (content == Content::FreeSkin ? FreeSkinRawImage : RVRawImage).Get();
    if (image && livePreview) image->Texture = livePreview->TextureName();
    shownContent = content;
}

void UISkinOffer::HidePopup() {
    Core::GameScheduler::Cancel(pendingShow);
    if (Engine::Runtime::HasCurrent()) Engine::Runtime::Current().Tweens().Kill(this);
    SetActive(Popup.Get(), false);
    SetActive(Root.Get(), false);
    if (WeaponRTPreview* preview = livePreview.Get()) Engine::Destroy(&preview->gameObject());
    // Cleared at once, so that a ShowPopup that follows makes a new preview and does not take up
    // the one being destroyed.
    livePreview = nullptr;
    SetBlocker(false);
    shownContent.reset();
}

// Also false during the delay before a popup, since shownContent is set only at the end of
// ShowPopup; the blocker may be up by then.
bool UISkinOffer::IsPopupShown() const { return shownContent.has_value(); }

WeaponRTPreview* UISkinOffer::LivePreview() const { return livePreview.Get(); }

void UISkinOffer::SetBlocker(bool on) {
    if (Engine::Image* blocker = RaycastBlocker.Get()) blocker->gameObject().SetActive(on);
}

}  // namespace Classes::Impl::UI
