/*
 * Turns the chosen enemy look into the skin prefab that dresses it, asking the shop first and
 * falling back on the SkinOverride field. A null result means that no skin is imposed from here.
 */
#include "gameplay/EnemyReskins.h"

#include "engine/Prefab.h"
#include "ui/shop/UIShop.h"

namespace Classes::Impl::Gameplay {

void EnemyReskins::Visit(Engine::FieldVisitor& v) {
    v("SkinOverride", SkinOverride);
    v("HotDog", HotDog);
    v("Zombies", Zombies);
    v("Pigs", Pigs);
    v("PinkSolder", PinkSolder);
    v("Suite", Suite);
}

std::shared_ptr<Engine::Prefab> EnemyReskins::GetSkinTemplate(EnemySkinOverride value) const {
    switch (value) {
        case EnemySkinOverride::Zombies: return Zombies;
        case EnemySkinOverride::HotDogOnly: return HotDog;
        case EnemySkinOverride::Pigs: return Pigs;
        case EnemySkinOverride::PinkSolder: return PinkSolder;
        case EnemySkinOverride::Suite: return Suite;
        case EnemySkinOverride::Default: break;
    }
    return nullptr;
}

std::shared_ptr<Engine::Prefab> EnemyReskins::GetSkinOverride() const {
    // The shop's selected enemy look decides; without a shop catalogue the console's value does.
    if (UI::Shop::UIShop::IsExist())
        if (const UI::Shop::EnemyShopItem* item = UI::Shop::UIShop::Instance()->CurrentEnemyItem())
            return GetSkinTemplate(item->SkinOverride);
    // Reached only when there is no shop or it has no current enemy item. An item with the Default
    // look has already returned null above, so SkinOverride doesn't replace it.
    return GetSkinTemplate(SkinOverride);
}

}  // namespace Classes::Impl::Gameplay
