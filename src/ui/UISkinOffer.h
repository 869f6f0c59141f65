#pragma once
// The skin offer: on an authored level a skin the player does not own yet is lent for the level
// (the free trial); when the player took it and finishes the level, a rewarded video lets them
// keep it. A declined trial is not offered again until a level is finished; a failed level
// keeps the trial (or the refusal) for the retry. While the offer waits for an answer, gameplay
// input ignores touches.
#include <memory>
#include <optional>
#include <vector>

#include "core/GameScheduler.h"
#include "core/SingletonBehaviour.h"
#include "core/TweenData.h"

namespace Engine {
class Image;
class RawImage;
}  // namespace Engine

namespace Classes::Impl::Gameplay {
class Weapon;
class WeaponSkinData;
}  // namespace Classes::Impl::Gameplay

namespace Classes::Impl::UI {

class WeaponRTPreview;

class UISkinOffer final : public Core::SingletonBehaviour<UISkinOffer> {
    RAILSHOT_TYPE(UISkinOffer, "Classes.Impl.UI.UISkinOffer")

public:
    static constexpr const char* RewardedVideoContext = "SkinOffer";
    static constexpr int PreviewSize = 256;

    struct SkinOfferEntry {
        /// The weapon template the skin is for.
        Engine::Ref<Gameplay::Weapon> SkinWeapon;
        std::vector<std::shared_ptr<Gameplay::WeaponSkinData>> Skins;
        /// The level (0-based) the offer is made on.
        int Level = 0;

        /// The first skin that belongs to the player's current weapon, else the first skin.
        std::shared_ptr<Gameplay::WeaponSkinData> SkinData() const;
        void Visit(Engine::FieldVisitor& v);
    };

    enum class Content { FreeSkin, RewardedVideo };

    std::vector<SkinOfferEntry> Offers;
    Engine::Ref<Engine::GameObject> Root, Popup;
    Core::TweenData PopupShowTween;
    Engine::Ref<Engine::GameObject> FreeSkinContent, RVContent;
    Engine::Ref<Engine::RawImage> FreeSkinRawImage, RVRawImage;
    Engine::Ref<Engine::Image> RaycastBlocker;
    float FreeSkinShowDelay = 0.4f;
    float RVOfferShowDelay = 1.0f;

    /// The offer of the current level that the player may still be given: none while the
    /// test-lab driver plays, or when its skin is unlocked already.
    const SkinOfferEntry* GetOfferToShow() const;
    const SkinOfferEntry* CurrentOffer() const;
    bool IsFreeSkinAccepted() const { return freeSkinAccepted; }
    bool IsFreeSkinDenied() const { return freeSkinDenied; }
    /// The input blocker is up: gameplay ignores touches.
    static bool IsBlockingInput();
    /// The popup's buttons.
    void OnFreeSkinResult(bool accepted);
    void OnRVResult(bool accepted);
    bool IsPopupShown() const;
    std::optional<Content> ShownContent() const { return shownContent; }
    WeaponRTPreview* LivePreview() const;

    void Visit(Engine::FieldVisitor& v) override;
    bool InvokeMethod(std::string_view method) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnMapWasLoaded();
    void OnStateChanged();
    void LendSkin();
    void KeepSkin();
    void ShowPopupAfter(float delay, Content content);
    void ShowPopup(Content content);
    void HidePopup();
    void SetBlocker(bool on);

    float popupScale = 1;
    std::optional<size_t> currentOffer;
    bool freeSkinAccepted = false;
    bool freeSkinDenied = false;
    std::optional<Content> shownContent;
    Engine::Ref<WeaponRTPreview> livePreview;
    Core::GameScheduler::Handle pendingShow;
};

}  // namespace Classes::Impl::UI
