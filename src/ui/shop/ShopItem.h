#pragma once
// One thing the shop offers: the model its preview shows (a template, or one loaded by name from
// the resources), where the preview stands and how big, and its price in coin units. An item's
// identity in the store is its position in its list, not anything held here.
#include <memory>
#include <string>

#include "engine/Asset.h"
#include "engine/Math.h"

namespace Engine {
class GameObject;
class Prefab;
}  // namespace Engine

namespace Classes::Impl::UI::Shop {

class ShopItem : public Engine::Asset {
public:
    static constexpr int DefaultPrice = 25;
    /// The resource drawn when an item's own preview cannot be found.
    static constexpr const char* FallbackPreviewName = "Shop/Previews/Fallback";

    std::shared_ptr<Engine::Prefab> Preview;
    bool PreviewIsResource = false;
    std::string PreviewResourceName;
    Engine::Vector3 PreviewOffset{0, 0, 0};
    float PreviewScaleMlp = 1;
    /// The template actually used, remembered after its first use (run time only).
    std::shared_ptr<Engine::Prefab> CachedPreview;

    int Price() const { return DefaultPrice; }
    /// The last segment of the resource path the item was loaded from.
    std::string AssetName() const;

    void Visit(Engine::FieldVisitor& v) override;
    /// Called on the preview instance the shop made from the template.
    virtual void PreparePreview(Engine::GameObject& instance);
    /// What choosing the item does beyond storing the selection.
    virtual void Select();

    /// The preview template: `Preview`, or the resource named by `PreviewResourceName`, loaded
    /// once. An item whose named resource is missing logs one error naming it and shows the
    /// fallback preview; such an item cannot be sold.
    std::shared_ptr<Engine::Prefab> PreviewTemplate();
    bool IsPreviewMissing() const { return previewMissing; }
    /// Whether coins may buy it: its own preview exists.
    bool IsSellable();

private:
    bool previewLooked = false;
    bool previewMissing = false;
};

}  // namespace Classes::Impl::UI::Shop
