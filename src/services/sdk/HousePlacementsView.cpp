#include "services/sdk/HousePlacementsView.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "services/sdk/HousePromotionScreen.h"

namespace Classes::Impl::SDK {
namespace {
Engine::Ref<HousePlacementsView>& Slot() {
    static Engine::Ref<HousePlacementsView> view;
    return view;
}
std::shared_ptr<IPromotionPlacements>& PlacementsSlot() {
    static std::shared_ptr<IPromotionPlacements> placements = std::make_shared<HousePromotionPlacements>();
    return placements;
}
}  // namespace

IPromotionPlacements& IPromotionPlacements::Current() { return *PlacementsSlot(); }

void IPromotionPlacements::SetCurrent(std::shared_ptr<IPromotionPlacements> placements) {
    PlacementsSlot() = placements ? std::move(placements) : std::make_shared<HousePromotionPlacements>();
}

void HousePlacementsView::Visit(Engine::FieldVisitor& v) {
    v("Banner", Banner);
    v("BannerBackground", BannerBackground);
    v("Square", Square);
}

HousePlacementsView* HousePlacementsView::Current() { return Slot().Get(); }

void HousePlacementsView::Awake() {
    Slot() = this;
    if (Banner) Banner->SetActive(false);
    if (Square) Square->gameObject().SetActive(false);
}

void HousePlacementsView::OnDestroy() {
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
    if (HousePromotionScreen* screen = HousePromotionScreen::Current(); screen && !screen->IsShowing())
        screen->Show(false, [](bool) {});
}

}  // namespace Classes::Impl::SDK
