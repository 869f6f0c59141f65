/*
 * Dresses a hostage preview in the item's look and answers lookups of model parts by name. Both
 * lookups are linear and match the whole name exactly.
 */
#include "ui/shop/HostageShopItem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "gameplay/Enemy.h"
#include "ui/shop/HostageShopPreview.h"
#include "ui/shop/UIShop.h"

namespace Classes::Impl::UI::Shop {

void ObjectMaterial::Visit(Engine::FieldVisitor& v) {
    v("ObjectName", ObjectName);
    v("Materials", Materials);
}

void HostageShopItem::Visit(Engine::FieldVisitor& v) {
    ShopItem::Visit(v);
    v("Gender", Gender);
    v("ActiveObjects", ActiveObjects);
    v("ObjectsMaterials", ObjectsMaterials);
    v("UnlockedByDefault", UnlockedByDefault);
}

void HostageShopItem::PreparePreview(Engine::GameObject& instance) {
    auto* preview = instance.GetComponentInChildren<HostageShopPreview>(true);
    // The marker component supplies the parts to dress, so a model without it is left untouched,
    // animation included.
    if (!preview) return;
    if (auto* animator = instance.GetComponentInChildren<Engine::Animator>(true)) animator->Play(PreviewAnimationState);
    Gameplay::Enemy::ApplyHostageSkin(*this, instance, preview->Models);
}

// Nothing is applied to living hostages here; the reload carries the change.
void HostageShopItem::Select() { UIShop::RequestReloadOnHide(); }

bool HostageShopItem::IsActiveObject(const std::string& name) const {
    return std::find(ActiveObjects.begin(), ActiveObjects.end(), name) != ActiveObjects.end();
}

const ObjectMaterial* HostageShopItem::MaterialsOf(const std::string& name) const {
    // The first entry with the name wins, so a later duplicate has no effect. The pointer refers
    // into the list and holds only while the list is unchanged.
    for (const ObjectMaterial& entry : ObjectsMaterials)
        if (entry.ObjectName == name) return &entry;
    return nullptr;
}

}  // namespace Classes::Impl::UI::Shop
