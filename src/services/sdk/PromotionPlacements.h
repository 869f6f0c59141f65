#pragma once
// The publisher's standing placements: the banner along the bottom edge and the
// cross-promotion square placed at a screen rectangle, plus a full-screen cross-promotion.
#include <memory>

namespace Engine {
class RectTransform;
}

namespace Classes::Impl::SDK {

class IPromotionPlacements {
public:
    virtual ~IPromotionPlacements() = default;
    virtual void ShowBanner() = 0;
    /// Height of the band behind the banner, in canvas units.
    virtual float BannerBackgroundSize() const = 0;
    virtual void SetBannerBackgroundSize(float size) = 0;
    /// Shows the square over the anchor's rectangle.
    virtual void ShowSquare(const Engine::RectTransform& anchor) = 0;
    virtual void HideSquare() = 0;
    virtual void ShowFullscreenPromotion() = 0;

    static IPromotionPlacements& Current();
    /// Replaces the placements (tests, other platforms); null restores the house ones.
    static void SetCurrent(std::shared_ptr<IPromotionPlacements> placements);
};

}  // namespace Classes::Impl::SDK
