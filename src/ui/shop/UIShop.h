#pragma once
// The shop: three ordered item lists (weapons, enemy looks, hostage looks), the stored selection
// of each kind, the unlock state and buying with coins. An item's identity in the store is its
// position in its list. While the screen is shown every other screen group is fully transparent.
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/CrossSessionValue.h"
#include "core/CVarDeclarations.h"
#include "core/SingletonBehaviour.h"
#include "engine/Math.h"
#include "engine/PerRuntime.h"
#include "gameplay/WeaponType.h"
#include "ui/UIBlinker.h"
#include "ui/shop/EnemyShopItem.h"
#include "ui/shop/HostageShopItem.h"
#include "ui/shop/UIShopButtonBase.h"
#include "ui/shop/UIWeaponsSelector.h"
#include "ui/shop/WeaponShopItem.h"

namespace Engine {
class Camera;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Classes::Impl::Gameplay {
class Weapon;
}

namespace Classes::Impl::UI::Shop {

enum class ItemState { Selected = 0, Unlocked = 1, Locked = 2 };
enum class ShopTab { Guns = 0, Enemies = 1, Hostages = 2 };

class UIShop final : public Core::SingletonBehaviour<UIShop> {
    RAILSHOT_TYPE(UIShop, "Classes.Impl.UI.Shop.UIShop")

public:
    static constexpr const char* UnlockEventPrefix = "ShopItemUnlock:";
    /// The stored weapon choice of earlier versions, read once when no weapon item is selected.
    static constexpr const char* LegacyWeaponKey = "CSV_StoredWeaponType";
    static constexpr float FailureHapticSeconds = 0.3f;
    static constexpr float FailureHapticStrength = 1;

    std::vector<std::shared_ptr<WeaponShopItem>> WeaponItems;
    std::vector<std::shared_ptr<EnemyShopItem>> EnemyItems;
    std::vector<std::shared_ptr<HostageShopItem>> HostageItems;

    // ---- the screen -------------------------------------------------------------------------------
    static constexpr const char* OpenEvent = "ShopOpen";
    static constexpr const char* TabClickEventPrefix = "ShopTabClick:";
    static constexpr const char* PreviewLayerName = "Shop";

    Engine::Ref<UIShopButtonBase> GunTabButton, EnemiesTabButton, HostageTabButton;
    Engine::Ref<Engine::RectTransform> TabsRoot, GunsTabsAnchor, CharacterTabsAnchor;
    float TabsPositionSmooth = 0.1f;
    Engine::Ref<Engine::GameObject> CloseButton, PrevItemButton, NextItemButton;
    Engine::Ref<Engine::GameObject> AB, ABActiveRoot, ABDisabledRoot, ABBuyRoot, ABSelectRoot, ABSelectedRoot;
    Engine::Ref<Engine::Text> ABPrice;
    Engine::Ref<Engine::GameObject> ABReachLevelText;
    Engine::Ref<Engine::Transform> PreviewAnchor, PreviewSmallAnchor, PreviewBigAnchor;
    Engine::Ref<Engine::RectTransform> PreviewRays;
    float PreviewRaysRotationSpeed = 30;
    Engine::Ref<Engine::GameObject> RaycastBlockerCanvas, MainCanvas, MainRoot;
    /// The world objects the previews are filmed in (the preview camera and its light), on
    /// while the shop is shown.
    Engine::Ref<Engine::GameObject> PreviewStage;
    std::vector<Engine::Ref<Engine::Camera>> CamerasToDisable;
    UIBlinker::BlinkInfo ShowBlink, HideBlink;
    Engine::Ref<UIWeaponsSelector> WeaponsSelector;
    /// The balance in displayed coins.
    Engine::Ref<Engine::Text> CoinsText;

    void Show();
    void Hide();
    ShopTab CurrentTab() const { return currentTab; }
    void ChangeCurrentTab(ShopTab tab);
    void ChangeCurrentItem(ShopTab tab, int offset);
    bool HasNBItem(ShopTab tab, int offset) const;
    /// The item shown on a tab; throws std::out_of_range naming "tab" for no tab.
    ShopItem* GetCurrentItem(ShopTab tab) const;
    std::vector<ShopItem*> GetAllItems(ShopTab tab) const;
    int ShownIndex(ShopTab tab) const;
    void SetShownIndex(ShopTab tab, int index);
    Engine::GameObject* CurrentPreview() const { return currentPreview.Get(); }
    void OnItemChanged();
    void OnActionClick();
    void OnTabClick(ShopTab tab);

    bool InvokeMethod(std::string_view method) override;
    void Awake() override;
    void Update() override;

    static void DeclareTuning(Core::CVarDeclarations<UIShop>& d) {
        d.Property("IsAllContentForcedUnlocked", &UIShop::ForcedUnlockProperty, &UIShop::SetForcedUnlockProperty)
            .Button("UnlockAll", &UIShop::UnlockAll);
    }
    void Visit(Engine::FieldVisitor& v) override;

    // ---- stored state -----------------------------------------------------------------------------
    static bool IsShown() { return shown.ValueOr(false); }
    static void SetShown(bool value) { shown.Set(value); }
    static bool ShouldReloadMapOnHide() { return reloadMapOnHide.ValueOr(false); }
    static void SetShouldReloadMapOnHide(bool value) { reloadMapOnHide.Set(value); }
    /// An enemy or hostage look was chosen: the level restarts when the shop closes.
    static void RequestReloadOnHide() { reloadMapOnHide.Set(true); }

    /// Persisted: the shop screen has been opened once.
    static Core::CrossSessionValue<bool>& ShopVisitedAtLeastOnce();
    static bool IsShopVisitedAtLeastOnce() { return ShopVisitedAtLeastOnce().Value(); }
    /// Persisted: every shop item, weapon and skin counts as unlocked.
    static Core::CrossSessionValue<bool>& AllContentForcedUnlocked();
    static bool IsAllContentForcedUnlocked() { return AllContentForcedUnlocked().Value(); }

    /// The stored selection of a kind, as written (the weapon's migrated from the old key).
    static int StoredSelection(ShopTab kind);
    static void SetStoredSelection(ShopTab kind, int index);
    /// Forgets the in-memory selections and flags, as a restart would.
    static void ForgetWrittenSelections();

    // ---- catalogue --------------------------------------------------------------------------------
    /// Position of the item in its own list, or -1.
    int IndexOf(const ShopItem& item) const;
    static std::optional<ShopTab> KindOf(const ShopItem& item);
    size_t ItemCount(ShopTab kind) const;
    ShopItem* ItemAt(ShopTab kind, int index) const;
    /// The stored selection within its list: an index past the end reads as the first item
    /// (logged once a session).
    int SelectedIndex(ShopTab kind) const;
    WeaponShopItem* CurrentWeaponItem() const;
    EnemyShopItem* CurrentEnemyItem() const;
    HostageShopItem* CurrentHostageItem() const;

    ItemState GetItemState(const ShopItem& item) const;
    /// Stores the item as its kind's selection and lets it take effect.
    void SelectItem(ShopItem& item);
    /// Buys a locked enemy or hostage item for its price and selects it. Too few coins (or an
    /// item that is not for sale): the failure haptic, and nothing changes.
    bool BuyItem(ShopItem& item);
    /// Every item, weapon and skin counts as unlocked from now on.
    void UnlockAll();

    // ---- weapons --------------------------------------------------------------------------------
    /// Which weapon item a template stands for: its item's position in the list, or, in a scene
    /// without a shop catalogue, the template's position among the world's templates.
    static int WeaponItemIndexOf(const Gameplay::Weapon& weapon);
    /// The type of the weapon the selected weapon item stands for.
    static Gameplay::WeaponType StoredWeaponType();
    /// Marks the weapon's item unlocked and selects it.
    static void UnlockAndSelectWeapon(const Gameplay::Weapon& weapon);

private:
    void ShowAtPeak();
    void HideAtPeak();
    void SetCamerasEnabled(bool enabled);
    void RefreshPagingButtons();
    void RefreshActionButton();
    void RefreshPreview();
    void RefreshWeaponsSelector();
    void DestroyPreview();
    void PlacePreview();
    void MoveTabs(bool immediately);

    ShopTab currentTab = ShopTab::Guns;
    std::array<int, 3> shownIndex{};
    Engine::Ref<Engine::GameObject> currentPreview;
    Engine::Vector3 tabsVelocity{0, 0, 0};
    bool opening = false;

    static void FailureHaptic();
    bool ForcedUnlockProperty() const { return IsAllContentForcedUnlocked(); }
    void SetForcedUnlockProperty(bool value) { AllContentForcedUnlocked().SetValue(value); }
    static int MigratedWeaponSelection();

    // Of the current runtime.
    static inline constinit const Engine::PerRuntime<bool> shown{};
    static inline constinit const Engine::PerRuntime<bool> reloadMapOnHide{};
};

}  // namespace Classes::Impl::UI::Shop

RAILSHOT_ENUM_NAMES(Classes::Impl::UI::Shop::ItemState, "Selected", "Unlocked", "Locked");
RAILSHOT_ENUM_NAMES(Classes::Impl::UI::Shop::ShopTab, "Guns", "Enemies", "Hostages");
