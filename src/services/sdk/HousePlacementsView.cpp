/*
 * Shows and hides the banner and square that a scene component refers to. Awake puts the component
 * in a per-runtime slot, and the placements look it up there on each call, so they hold no scene
 * reference themselves. Without a view, or with the needed reference unset, banner and square
 * calls do nothing and the background size reads 0. The full-screen promotion goes through
 * HousePromotionScreen instead.
 */
#include "services/sdk/HousePlacementsView.h"

#include "engine/GameObject.h"
#include "engine/PerRuntime.h"
#include "engine/ui/RectTransform.h"
#include "services/sdk/HousePromotionScreen.h"

namespace Classes::Impl::SDK {
namespace {
constinit const Engine::PerRuntime<Engine::Ref<HousePlacementsView>> view{};
Engine::Ref<HousePlacementsView>& Slot() { return view.Get(); }
constinit const Engine::PerRuntimeImplementation<IPromotionPlacements, HousePromotionPlacements> placements{};
}  // namespace

IPromotionPlacements& IPromotionPlacements::Current() { return placements.Current(); }

void IPromotionPlacements::SetCurrent(std::shared_ptr<IPromotionPlacements> implementation) {
    placements.Set(std::move(implementation));
}

void HousePlacementsView::Visit(Engine::FieldVisitor& v) {
    v("Banner", Banner);
    v("BannerBackground", BannerBackground);
    v("Square", Square);
}

HousePlacementsView* HousePlacementsView::Current() { return view.ValueOr().Get(); }

void HousePlacementsView::Awake() {
    Slot() = this;
    if (Banner) Banner->SetActive(false);
    if (Square) Square->gameObject().SetActive(false);
}

void HousePlacementsView::OnDestroy() {
    // Another view may have taken the slot in its own Awake; clearing it only while it still holds
    // this one keeps that other view reachable.
    if (Slot().Get() == this) Slot().Reset();
}

void HousePromotionPlacements::ShowBanner() {
    if (HousePlacementsView* view = HousePlacementsView::Current(); view && view->Banner) view->Banner->SetActive(true);
}

float HousePromotionPlacements::BannerBackgroundSize() const {
    HousePlacementsView* view = HousePlacementsView::Current();
    return view && view->BannerBackground ? view->BannerBackground->SizeDelta.y : 0.0f;
}

void HousePromotionPlacements::SetBannerBackgroundSize(float size) {
    if (HousePlacementsView* view = HousePlacementsView::Current(); view && view->BannerBackground)
        view->BannerBackground->SizeDelta.y = size;
}

void HousePromotionPlacements::ShowSquare(const Engine::RectTransform& anchor) {
    HousePlacementsView* view = HousePlacementsView::Current();
    Engine::RectTransform* square = view ? view->Square.Get() : nullptr;
    if (!square) return;
    // Only the anchor's layout values are copied, not its parent, so the square lands in the same
    // place only under a parent of matching geometry. They are set before activation, so it
    // doesn't appear at its old place.
    square->AnchorMin = anchor.AnchorMin;
    square->AnchorMax = anchor.AnchorMax;
    square->AnchoredPosition = anchor.AnchoredPosition;
    square->SizeDelta = anchor.SizeDelta;
    square->Pivot = anchor.Pivot;
    square->gameObject().SetActive(true);
}

void HousePromotionPlacements::HideSquare() {
    if (HousePlacementsView* view = HousePlacementsView::Current(); view && view->Square)
        view->Square->gameObject().SetActive(false);
}

void HousePromotionPlacements::ShowFullscreenPromotion() {
    // The check keeps a running promotion's callback from being replaced. The empty lambda is
    // needed because IsShowing is true only while a callback is stored.
    if (HousePromotionScreen* screen = HousePromotionScreen::Current(); screen && !screen->IsShowing())
        screen->Show(false, [](bool) {});
}

}  // namespace Classes::Impl::SDK
