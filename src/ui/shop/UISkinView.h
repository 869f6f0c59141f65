#pragma once
// One skin in the Guns tab's list: a live still picture of the weapon in the skin when it is
// unlocked, the weapon's icon when it is not.
#include <memory>

#include "engine/Object.h"
#include "ui/shop/UIShopButtonBase.h"

namespace Engine {
class Button;
class Image;
class RawImage;
}  // namespace Engine

namespace Classes::Impl::Gameplay {
class Weapon;
class WeaponSkinData;
}  // namespace Classes::Impl::Gameplay

namespace Classes::Impl::UI {
class WeaponRTPreview;
}

namespace Classes::Impl::UI::Shop {

class UISkinView final : public UIShopButtonBase {
    RAILSHOT_TYPE(UISkinView, "Classes.Impl.UI.Shop.UISkinView")

public:
    static constexpr int PreviewSize = 256;

    Engine::Ref<Engine::RawImage> UnlockedImage;
    Engine::Ref<Engine::Image> LockedImage;
    Engine::Ref<Engine::Button> Button;

    void Invalidate(Gameplay::Weapon& weapon, const std::shared_ptr<Gameplay::WeaponSkinData>& skin);
    Gameplay::Weapon* TargetWeapon() const;
    const std::shared_ptr<Gameplay::WeaponSkinData>& TargetSkin() const { return targetSkin; }
    WeaponRTPreview* UnlockedPreview() const;
    /// Picks this skin (bound to the entry's button).
    void OnClick();

    void Visit(Engine::FieldVisitor& v) override;
    bool InvokeMethod(std::string_view method) override;

protected:
    void OnDisable() override;

private:
    void DestroyPreview();

    Engine::Ref<Gameplay::Weapon> targetWeapon;
    std::shared_ptr<Gameplay::WeaponSkinData> targetSkin;
    Engine::Ref<WeaponRTPreview> unlockedPreview;
};

}  // namespace Classes::Impl::UI::Shop
