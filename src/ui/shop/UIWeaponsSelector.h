#pragma once
// The Guns tab: a row of weapon buttons with their unlock levels, the skins of the chosen weapon
// as a scrolling list of live previews, and the buttons that unlock a random locked skin for
// coins or for a rewarded video.
#include <string>
#include <string_view>
#include <vector>

#include "core/TweenData.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "gameplay/WeaponType.h"

namespace Engine {
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace Engine

namespace Classes::Impl::UI::Shop {

class UIShopButtonBase;
class UISkinView;

class UIWeaponsSelector final : public Engine::Component {
    RAILSHOT_TYPE(UIWeaponsSelector, "Classes.Impl.UI.Shop.UIWeaponsSelector")

public:
    static constexpr const char* WeaponClickMethodPrefix = "OnWeaponClick:";
    static constexpr const char* LevelTextPrefix = "lvl ";

    struct WeaponButton {
        Engine::Ref<UIShopButtonBase> Button;
        Engine::Ref<Engine::Image> Icon;
        Engine::Ref<Engine::Text> LevelText;
        Gameplay::WeaponType Type = Gameplay::WeaponType::Shotgun;
        void Visit(Engine::FieldVisitor& v);
    };

    std::vector<WeaponButton> WeaponsButtons;
    Engine::Color LockedWeaponIconColor{0.2f, 0.2f, 0.22f, 1};
    Engine::Ref<Engine::RectTransform> ShownAnchor, HidedAnchor;
    Core::TweenData ShowTween;
    Engine::Ref<Engine::GameObject> UnlockSkinCoins, UnlockSkinRV;
    Engine::Ref<Engine::ScrollRect> ScrollRect;
    Engine::Ref<Engine::Text> WaponLockedText;
    std::string WeaponLockedFormat = "Reach Level {0} To Unlock";
    int SkinPrice = 15;
    /// One skin entry, kept inactive; the list is made of its copies.
    Engine::Ref<UISkinView> SkinTemplate;
    /// Canvas units between two entries of the row.
    float SkinSpacing = 12;

    static constexpr const char* UnlockSkinContext = "UnlockSkin";

    Gameplay::WeaponType CurrentWeaponType() const { return currentWeaponType; }

    void Show();
    void Hide();
    /// Lists the skins of the current weapon, or says at which level it unlocks.
    void InvalidateContent();
    /// Picks an unlocked weapon's skins to list; locked weapons ignore clicks.
    void OnWeaponClick(Gameplay::WeaponType type);
    /// Makes the entry's weapon the carried one (when unlocked) and its skin the current one.
    void OnSkinViewClick(UISkinView& view);
    /// A random locked skin of the listed weapon, for coins / for a rewarded video.
    void OnUnlockSkinCoinsClick();
    void OnUnlockSkinRVClick();
    const std::vector<Engine::Ref<UISkinView>>& SpawnedSkins() const { return spawnedSkins; }

    void Visit(Engine::FieldVisitor& v) override;
    bool InvokeMethod(std::string_view method) override;
    void Awake() override;
    void Update() override;

private:
    void RefreshWeaponButtons();
    void RefreshUnlockButtons();
    void RefreshEntries();
    void UnlockRandomSkin();
    void ReapplyHeldWeaponSkin();

    std::vector<Engine::Ref<UISkinView>> spawnedSkins;

    Gameplay::WeaponType currentWeaponType = Gameplay::WeaponType::Shotgun;
    float unlockButtonsTimer = 0;
};

}  // namespace Classes::Impl::UI::Shop
