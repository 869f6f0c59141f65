#pragma once
// The house banner and cross-promotion square of the scene, and the house placements that
// drive them (banner and square stay hidden when the scene has no view).
#include "engine/Component.h"
#include "services/sdk/PromotionPlacements.h"

#include "engine/ui/RectTransform.h"

namespace Classes::Impl::SDK {

class HousePlacementsView final : public Engine::Component {
    RAILSHOT_TYPE(HousePlacementsView, "Classes.Impl.SDK.HousePlacementsView")

public:
    Engine::Ref<Engine::GameObject> Banner;
    /// The band behind the banner; its height is the banner background size.
    Engine::Ref<Engine::RectTransform> BannerBackground;
    Engine::Ref<Engine::RectTransform> Square;

    static HousePlacementsView* Current();

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
};

class HousePromotionPlacements final : public IPromotionPlacements {
public:
    void ShowBanner() override;
    float BannerBackgroundSize() const override;
    void SetBannerBackgroundSize(float size) override;
    void ShowSquare(const Engine::RectTransform& anchor) override;
    void HideSquare() override;
    void ShowFullscreenPromotion() override;
};

}  // namespace Classes::Impl::SDK
