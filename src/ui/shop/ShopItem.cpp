/*
 * Finds the prefab an item is shown with and decides from that whether it can be sold.
 * PreviewTemplate does the loading and records the outcome, which IsSellable then reads.
 */
#include "ui/shop/ShopItem.h"

#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"

namespace Classes::Impl::UI::Shop {

void ShopItem::Visit(Engine::FieldVisitor& v) {
    v("Preview", Preview);
    v("PreviewIsResource", PreviewIsResource);
    v("PreviewResourceName", PreviewResourceName);
    v("PreviewOffset", PreviewOffset);
    v("PreviewScaleMlp", PreviewScaleMlp);
}

std::string ShopItem::AssetName() const {
    const std::string& path = Path();
    if (path.empty()) return Name();
    auto slash = path.rfind('/');
    // For example, "Shop/Enemies/Clown" gives "Clown", and a path without a slash is returned
    // whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ShopItem::PreparePreview(Engine::GameObject&) {}

void ShopItem::Select() {}

std::shared_ptr<Engine::Prefab> ShopItem::PreviewTemplate() {
    if (Preview) {
        CachedPreview = Preview;
        return Preview;
    }
    if (CachedPreview) return CachedPreview;
    if (!PreviewIsResource || previewLooked || !Engine::Runtime::HasCurrent()) return nullptr;
    // Set before loading, so a failed search is neither repeated nor logged again, even if the
    // fallback is missing too.
    previewLooked = true;
    auto& resources = Engine::Runtime::Current().GetResources();
    CachedPreview = resources.LoadPrefab(PreviewResourceName, false);
    if (!CachedPreview) {
        previewMissing = true;
        Engine::Log::Error("Shop item {}: preview \"{}\" not found; showing the fallback preview, not for sale",
                           AssetName(), PreviewResourceName);
        CachedPreview = resources.LoadPrefab(FallbackPreviewName, false);
    }
    return CachedPreview;
}

bool ShopItem::IsSellable() {
    // Called for its side effect: previewMissing is only known after the lookup has run.
    PreviewTemplate();
    return !previewMissing;
}

}  // namespace Classes::Impl::UI::Shop
