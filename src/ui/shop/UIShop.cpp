/*
 * Runs the shop: its catalogue, the stored selections, buying, and the screen itself. Each list
 * has a stored index, which is the player's choice, and a shown index, which is the item being
 * browsed; paging moves only the shown one until SelectItem stores it. Show and Hide blink first
 * and change the screen once the view is covered. Changes to the tab or item pass through
 * OnItemChanged, which redraws the buttons, the preview and the weapon selector, while Update
 * keeps the tabs, the pose and the coin text current.
 */
#include "ui/shop/UIShop.h"

#include <array>
#include <stdexcept>

#include "engine/Haptics.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/Collectable.h"
#include "gameplay/Game.h"
#include "gameplay/Weapon.h"
#include "gameplay/World.h"
#include "services/sdk/ILevelAnalytics.h"
#include "ui/shop/ShopCrossSession.h"
#include "ui/shop/WeaponShopPreview.h"

namespace Classes::Impl::UI::Shop {
namespace {
// The values are created on the first call and shared by all callers afterwards, so a kind has one
// selection object however often it is asked for.
Core::CrossSessionValue<int>& SelectionValue(ShopTab kind) {
    static Core::CrossSessionValue<int> weapon("currentWeaponItemIndex", 0);
    static Core::CrossSessionValue<int> enemy("currentEnemyItemIndex", 0);
    static Core::CrossSessionValue<int> hostage("currentHostageItemIndex", 0);
    switch (kind) {
        case ShopTab::Enemies: return enemy;
        case ShopTab::Hostages: return hostage;
        default: return weapon;
    }
}

/// Kinds whose stored selection was found past the end of its list in this runtime.
std::array<bool, 3>& ReportedOutOfRange() {
    static constinit const Engine::PerRuntime<std::array<bool, 3>> reported{};
    return reported.Get();
}

// Items are matched by address, not by content: an equal copy of a listed item is not found.
template <typename T>
int Find(const std::vector<std::shared_ptr<T>>& list, const ShopItem& item) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &item) return static_cast<int>(i);
    return -1;
}

// Empty entries are left out, so positions count only the templates that exist: in a list of A,
// nothing, B, the index of B is 1. WeaponItemIndexOf and StoredWeaponType both go through here,
// which keeps the index they write and the one they read in step.
std::vector<const Gameplay::Weapon*> WorldTemplates() {
    std::vector<const Gameplay::Weapon*> out;
    if (!Gameplay::World::IsExist()) return out;
    for (const auto& w : Gameplay::World::Instance()->WeaponTemplates)
        if (w) out.push_back(w.Get());
    return out;
}

// Decides what a stored weapon index means: a position in WeaponItems when this is true, a
// position among the world's templates otherwise.
bool HasWeaponCatalogue() { return UIShop::IsExist() && !UIShop::Instance()->WeaponItems.empty(); }
}  // namespace

void UIShop::Visit(Engine::FieldVisitor& v) {
    v("WeaponItems", WeaponItems);
    v("EnemyItems", EnemyItems);
    v("HostageItems", HostageItems);
    v("GunTabButton", GunTabButton);
    v("EnemiesTabButton", EnemiesTabButton);
    v("HostageTabButton", HostageTabButton);
    v("TabsRoot", TabsRoot);
    v("GunsTabsAnchor", GunsTabsAnchor);
    v("CharacterTabsAnchor", CharacterTabsAnchor);
    v("TabsPositionSmooth", TabsPositionSmooth);
    v("CloseButton", CloseButton);
    v("PrevItemButton", PrevItemButton);
    v("NextItemButton", NextItemButton);
    v("AB", AB);
    v("ABActiveRoot", ABActiveRoot);
    v("ABDisabledRoot", ABDisabledRoot);
    v("ABBuyRoot", ABBuyRoot);
    v("ABSelectRoot", ABSelectRoot);
    v("ABSelectedRoot", ABSelectedRoot);
    v("ABPrice", ABPrice);
    v("ABReachLevelText", ABReachLevelText);
    v("PreviewAnchor", PreviewAnchor);
    v("PreviewSmallAnchor", PreviewSmallAnchor);
    v("PreviewBigAnchor", PreviewBigAnchor);
    v("PreviewRays", PreviewRays);
    v("PreviewRaysRotationSpeed", PreviewRaysRotationSpeed);
    v("RaycastBlockerCanvas", RaycastBlockerCanvas);
    v("MainCanvas", MainCanvas);
    v("MainRoot", MainRoot);
    v("PreviewStage", PreviewStage);
    v("CamerasToDisable", CamerasToDisable);
    v("ShowBlink", ShowBlink);
    v("HideBlink", HideBlink);
    v("WeaponsSelector", WeaponsSelector);
    v("CoinsText", CoinsText);
}

Core::CrossSessionValue<bool>& UIShop::ShopVisitedAtLeastOnce() {
    static Core::CrossSessionValue<bool> value("IsShopVisitedAtLeastOnce", false);
    return value;
}

Core::CrossSessionValue<bool>& UIShop::AllContentForcedUnlocked() {
    static Core::CrossSessionValue<bool> value("IsAllContentForcedUnlocked", false);
    return value;
}

// ---- stored selections ----------------------------------------------------------------------

int UIShop::StoredSelection(ShopTab kind) {
    if (kind == ShopTab::Guns) return MigratedWeaponSelection();
    return SelectionValue(kind).Value();
}

void UIShop::SetStoredSelection(ShopTab kind, int index) { SelectionValue(kind).SetValue(index); }

void UIShop::ForgetWrittenSelections() {
    for (ShopTab kind : {ShopTab::Guns, ShopTab::Enemies, ShopTab::Hostages}) SelectionValue(kind).ForgetWrittenValue();
    ShopVisitedAtLeastOnce().ForgetWrittenValue();
    AllContentForcedUnlocked().ForgetWrittenValue();
    // Clearing these flags lets SelectedIndex log a bad selection once more for each kind.
    ReportedOutOfRange() = {};
}

int UIShop::MigratedWeaponSelection() {
    auto& value = SelectionValue(ShopTab::Guns);
    Engine::KeyValueStore* store = Engine::KeyValueStore::Current();
    // The old key counts only while no new selection has been saved; otherwise it would overwrite
    // a later choice.
    if (!store || value.IsSavedToStore() || !store->HasKey(LegacyWeaponKey)) return value.Value();
    // Saved games from before weapon items keep their weapon: the old key is read once, its
    // weapon's item becomes the selection, and only the new key is written from then on.
    const std::string text = store->GetString(LegacyWeaponKey);
    auto type = Core::CrossSessionText::ReadEnum<Gameplay::WeaponType>(text);
    const Gameplay::Weapon* weapon = type && Gameplay::World::IsExist()
                                         ? Gameplay::World::Instance()->GetWeaponTemplate(*type)
                                         : nullptr;
    // A failed step returns without writing anything, so a call made before the world exists does
    // not use up the migration and a later call can still complete it. If the old weapon's item
    // stands at index 3, then 3 is stored and returned.
    if (!weapon) return value.Value();
    const int index = WeaponItemIndexOf(*weapon);
    if (index < 0) return value.Value();
    value.SetValue(index);
    Engine::Log::Info("UIShop: the stored weapon {} becomes weapon item {}", text, index);
    return index;
}

// ---- catalogue --------------------------------------------------------------------------------

std::optional<ShopTab> UIShop::KindOf(const ShopItem& item) {
    if (dynamic_cast<const WeaponShopItem*>(&item)) return ShopTab::Guns;
    if (dynamic_cast<const EnemyShopItem*>(&item)) return ShopTab::Enemies;
    if (dynamic_cast<const HostageShopItem*>(&item)) return ShopTab::Hostages;
    // An item of no known type has no kind; SelectItem, BuyItem and UnlockItem then do nothing.
    return std::nullopt;
}

int UIShop::IndexOf(const ShopItem& item) const {
    // An item without a kind is searched for among the weapons, where its address does not occur,
    // so the result is -1.
    switch (KindOf(item).value_or(ShopTab::Guns)) {
        case ShopTab::Guns: return Find(WeaponItems, item);
        case ShopTab::Enemies: return Find(EnemyItems, item);
        case ShopTab::Hostages: return Find(HostageItems, item);
    }
    return -1;
}

size_t UIShop::ItemCount(ShopTab kind) const {
    switch (kind) {
        case ShopTab::Guns: return WeaponItems.size();
        case ShopTab::Enemies: return EnemyItems.size();
        case ShopTab::Hostages: return HostageItems.size();
    }
    return 0;
}

ShopItem* UIShop::ItemAt(ShopTab kind, int index) const {
    // The negative test comes first because -1 converted to size_t would be a huge number. Callers
    // rely on null here for an empty list or an index past the end.
    if (index < 0 || static_cast<size_t>(index) >= ItemCount(kind)) return nullptr;
    switch (kind) {
        case ShopTab::Guns: return WeaponItems[index].get();
        case ShopTab::Enemies: return EnemyItems[index].get();
        case ShopTab::Hostages: return HostageItems[index].get();
    }
    return nullptr;
}

int UIShop::SelectedIndex(ShopTab kind) const {
    const int stored = StoredSelection(kind);
    const size_t count = ItemCount(kind);
    // With an empty list there is nothing to correct to, so the stored number is returned as it is
    // and nothing is reported. Otherwise a stored 7 with 5 items yields 0, while the store keeps
    // the 7.
    if (count == 0 || (stored >= 0 && static_cast<size_t>(stored) < count)) return stored;
    bool& reported = ReportedOutOfRange()[static_cast<size_t>(kind)];
    // This method runs on every redraw, so the flag limits the error to one per kind.
    if (!reported) {
        reported = true;
        Engine::Log::Error("UIShop: the stored {} selection {} lies outside its {} items; the first item is used",
                           Engine::EnumName(kind), stored, count);
    }
    return 0;
}

WeaponShopItem* UIShop::CurrentWeaponItem() const {
    // The cast holds because ItemAt takes items of this tab only from WeaponItems. The result is
    // null when that list is empty.
    return static_cast<WeaponShopItem*>(ItemAt(ShopTab::Guns, SelectedIndex(ShopTab::Guns)));
}
EnemyShopItem* UIShop::CurrentEnemyItem() const {
    return static_cast<EnemyShopItem*>(ItemAt(ShopTab::Enemies, SelectedIndex(ShopTab::Enemies)));
}
HostageShopItem* UIShop::CurrentHostageItem() const {
    return static_cast<HostageShopItem*>(ItemAt(ShopTab::Hostages, SelectedIndex(ShopTab::Hostages)));
}

ItemState UIShop::GetItemState(const ShopItem& item) const {
    auto kind = KindOf(item);
    const int index = IndexOf(item);
    // Being selected outranks being locked, so a selected item without an unlock flag still
    // reports Selected. The index test keeps an unlisted item, whose index is -1, from matching a
    // stored -1 when the list is empty.
    if (kind && index >= 0 && index == SelectedIndex(*kind)) return ItemState::Selected;
    return ShopCrossSession::IsItemUnlocked(&item) ? ItemState::Unlocked : ItemState::Locked;
}

void UIShop::SelectItem(ShopItem& item) {
    auto kind = KindOf(item);
    const int index = IndexOf(item);
    if (!kind || index < 0) return;
    // The index is stored before Select runs, so whatever Select reaches already sees the new
    // choice.
    SetStoredSelection(*kind, index);
    item.Select();
}

bool UIShop::BuyItem(ShopItem& item) {
    const auto kind = KindOf(item);
    // Weapons are not sold for coins, and an item already owned is refused without a pulse; the
    // haptic is kept for a purchase that was possible in kind but failed.
    if (!kind || *kind == ShopTab::Guns || GetItemState(item) != ItemState::Locked) return false;
    // Amounts and prices are compared in raw coin units, not the multiplied numbers on screen.
    // With a price of 25, an amount of 24 is refused and an amount of 30 leaves 5.
    if (Gameplay::Collectable::Amount() < item.Price() || !item.IsSellable()) {
        FailureHaptic();
        return false;
    }
    Gameplay::Collectable::SetAmount(Gameplay::Collectable::Amount() - item.Price());
    ShopCrossSession::UnlockItem(&item);
    SDK::ILevelAnalytics::Current().CustomEvent(std::string(UnlockEventPrefix) + item.AssetName());
    // A bought item is put to use at once, so a purchase also triggers what Select does, such as
    // the reload on closing.
    SelectItem(item);
    return true;
}

void UIShop::UnlockAll() {
    // The forced flag alone already makes the items count as unlocked. Writing each item's own
    // flag as well keeps them unlocked if the forced one is later set back to false.
    AllContentForcedUnlocked().SetValue(true);
    for (const auto& item : WeaponItems) ShopCrossSession::UnlockItem(item.get());
    for (const auto& item : EnemyItems) ShopCrossSession::UnlockItem(item.get());
    for (const auto& item : HostageItems) ShopCrossSession::UnlockItem(item.get());
    OnItemChanged();
    if (MainRoot && MainRoot->activeSelf() && WeaponsSelector) WeaponsSelector->InvalidateContent();
}

void UIShop::FailureHaptic() {
    if (Engine::IHaptics* haptics = Engine::Haptics::Current()) haptics->Pulse(FailureHapticSeconds, FailureHapticStrength);
}

// ---- weapons --------------------------------------------------------------------------------

int UIShop::WeaponItemIndexOf(const Gameplay::Weapon& weapon) {
    // With a catalogue, a weapon that has no shop item has no index, even if the world holds its
    // template.
    if (HasWeaponCatalogue()) return weapon.ShopItem ? Instance()->IndexOf(*weapon.ShopItem) : -1;
    const auto templates = WorldTemplates();
    for (size_t i = 0; i < templates.size(); ++i)
        if (templates[i] == &weapon) return static_cast<int>(i);
    return -1;
}

// Gives a usable type in every case. With a catalogue it is the selected item's weapon, or Shotgun
// if that has no template. Without one, the stored index picks a world template, an index outside
// the list falls back to the first, and an empty list gives Shotgun.
Gameplay::WeaponType UIShop::StoredWeaponType() {
    if (HasWeaponCatalogue()) {
        if (const WeaponShopItem* item = Instance()->CurrentWeaponItem())
            if (const Gameplay::Weapon* weapon = item->WeaponTemplate()) return weapon->Type;
        return Gameplay::WeaponType::Shotgun;
    }
    const auto templates = WorldTemplates();
    const int index = StoredSelection(ShopTab::Guns);
    if (index >= 0 && static_cast<size_t>(index) < templates.size()) return templates[index]->Type;
    return templates.empty() ? Gameplay::WeaponType::Shotgun : templates.front()->Type;
}

void UIShop::UnlockAndSelectWeapon(const Gameplay::Weapon& weapon) {
    const int index = WeaponItemIndexOf(weapon);
    if (index < 0) return;
    // The unlock key is built from the item's list position, so it is written only when there is a
    // list. The selection is stored directly, without calling the item's Select.
    if (weapon.ShopItem && HasWeaponCatalogue()) ShopCrossSession::UnlockWeapon(*weapon.ShopItem);
    SetStoredSelection(ShopTab::Guns, index);
}

}  // namespace Classes::Impl::UI::Shop

// ---- the screen -------------------------------------------------------------------------------

namespace Classes::Impl::UI::Shop {
namespace {
void SetActive(Engine::GameObject* object, bool active) {
    // Objects already in the wanted state are left alone, and null is accepted, so callers need
    // not test optional scene references.
    if (object && object->activeSelf() != active) object->SetActive(active);
}

void SetLayerInHierarchy(Engine::GameObject& root, int layer) {
    root.ForEachInHierarchy([layer](Engine::GameObject& o) { o.SetLayer(layer); });
}

/// Blinks with `info` and runs `atPeak` when the view is covered (at once without a blinker).
void BlinkThen(const UIBlinker::BlinkInfo& info, std::function<void()> atPeak) {
    if (!UIBlinker::IsExist()) {
        // Without a blinker the action runs before this function returns, so callers must finish
        // their own set-up before calling it.
        atPeak();
        return;
    }
    UIBlinker::Instance()->StartBlink(info, std::move(atPeak), {}, false);
}

constexpr std::array<ShopTab, 3> AllTabs{ShopTab::Guns, ShopTab::Enemies, ShopTab::Hostages};

// Turns a tab into an array position. Only 0 to 2 pass; another value throws instead of reaching
// past the end.
size_t TabSlot(ShopTab tab) {
    const auto slot = static_cast<size_t>(tab);
    if (slot >= AllTabs.size()) throw std::out_of_range("tab");
    return slot;
}
}  // namespace

bool UIShop::InvokeMethod(std::string_view method) {
    if (method == "Show") Show();
    else if (method == "Hide") Hide();
    else if (method == "OnGunsTabClick") OnTabClick(ShopTab::Guns);
    else if (method == "OnEnemiesTabClick") OnTabClick(ShopTab::Enemies);
    else if (method == "OnHostagesTabClick") OnTabClick(ShopTab::Hostages);
    else if (method == "OnPrevItemClick") ChangeCurrentItem(currentTab, -1);
    else if (method == "OnNextItemClick") ChangeCurrentItem(currentTab, +1);
    else if (method == "OnActionClick") OnActionClick();
    else return false;
    return true;
}

// Starts closed. Show reads the blocker's active state as a sign that the shop is open, so the
// blocker must be off before the first call.
void UIShop::Awake() {
    SetActive(RaycastBlockerCanvas.Get(), false);
    SetActive(MainRoot.Get(), false);
    SetActive(MainCanvas.Get(), false);
    SetActive(PreviewStage.Get(), false);
}

void UIShop::Show() {
    if (RaycastBlockerCanvas && RaycastBlockerCanvas->activeSelf()) return;
    // The blocker stays on from Show until HideAtPeak and so stops a second opening. This flag
    // does the same up to the peak when no blocker is assigned.
    if (opening) return;
    opening = true;
    ShopVisitedAtLeastOnce().SetValue(true);
    SetActive(RaycastBlockerCanvas.Get(), true);
    SDK::ILevelAnalytics::Current().CustomEvent(OpenEvent);
    // The blink may outlast the shop, so the callback holds a reference and checks it instead of
    // capturing this.
    Engine::Ref<UIShop> self(this);
    BlinkThen(ShowBlink, [self] {
        if (UIShop* shop = self.Get()) shop->ShowAtPeak();
    });
}

void UIShop::ShowAtPeak() {
    opening = false;
    shown.Set(true);
    // Cleared on each opening, so only choices made during this visit cause a reload.
    reloadMapOnHide.Set(false);
    SetActive(MainRoot.Get(), true);
    SetActive(MainCanvas.Get(), true);
    SetActive(PreviewStage.Get(), true);
    ChangeCurrentTab(ShopTab::Guns);
    if (WeaponsSelector) WeaponsSelector->Show();
    // Placed without smoothing, so the tabs do not glide in from where the last visit left them.
    MoveTabs(true);
    SetCamerasEnabled(false);
}

void UIShop::Hide() {
    Engine::Ref<UIShop> self(this);
    BlinkThen(HideBlink, [self] {
        if (UIShop* shop = self.Get()) shop->HideAtPeak();
    });
}

void UIShop::HideAtPeak() {
    SetActive(RaycastBlockerCanvas.Get(), false);
    SetActive(MainRoot.Get(), false);
    SetActive(MainCanvas.Get(), false);
    SetActive(PreviewStage.Get(), false);
    shown.Set(false);
    SetCamerasEnabled(true);
    DestroyPreview();
    // The map restarts last, after the cameras are back on and the shop's own objects are put
    // away.
    if (ShouldReloadMapOnHide() && Gameplay::Game::IsExist()) Gameplay::Game::Instance()->PlayMap();
}

void UIShop::SetCamerasEnabled(bool enabled) {
    for (const auto& camera : CamerasToDisable)
        if (camera) camera->SetEnabled(enabled);
}

void UIShop::OnTabClick(ShopTab tab) {
    ChangeCurrentTab(tab);
    SDK::ILevelAnalytics::Current().CustomEvent(std::string(TabClickEventPrefix) + std::string(Engine::EnumName(tab)));
}

void UIShop::ChangeCurrentTab(ShopTab tab) {
    currentTab = tab;
    // All tabs return to their selected item, not just the new one: after browsing to hostage 4
    // with 1 selected, leaving the tab and coming back shows 1 again.
    for (ShopTab kind : AllTabs) shownIndex[TabSlot(kind)] = SelectedIndex(kind);
    OnItemChanged();
}

int UIShop::ShownIndex(ShopTab tab) const { return shownIndex[TabSlot(tab)]; }

void UIShop::SetShownIndex(ShopTab tab, int index) { shownIndex[TabSlot(tab)] = index; }

void UIShop::ChangeCurrentItem(ShopTab tab, int offset) {
    // Paging stops at both ends and does not wrap around.
    if (!HasNBItem(tab, offset)) return;
    shownIndex[TabSlot(tab)] += offset;
    OnItemChanged();
}

bool UIShop::HasNBItem(ShopTab tab, int offset) const {
    // The sum is tested as a signed number: index 0 with offset -1 gives -1 and is rejected before
    // the conversion.
    const int index = ShownIndex(tab) + offset;
    return index >= 0 && static_cast<size_t>(index) < ItemCount(tab);
}

ShopItem* UIShop::GetCurrentItem(ShopTab tab) const { return ItemAt(tab, ShownIndex(tab)); }

std::vector<ShopItem*> UIShop::GetAllItems(ShopTab tab) const {
    // Called only for its range check, so an invalid tab throws here instead of giving an empty
    // list.
    TabSlot(tab);
    std::vector<ShopItem*> items;
    for (size_t i = 0; i < ItemCount(tab); ++i) items.push_back(ItemAt(tab, static_cast<int>(i)));
    return items;
}

void UIShop::OnItemChanged() {
    RefreshPagingButtons();
    RefreshActionButton();
    RefreshPreview();
    RefreshWeaponsSelector();
}

void UIShop::RefreshPagingButtons() {
    // Weapons are picked in the selector, so their tab has no paging arrows.
    const bool paged = currentTab != ShopTab::Guns;
    SetActive(PrevItemButton.Get(), paged && HasNBItem(currentTab, -1));
    SetActive(NextItemButton.Get(), paged && HasNBItem(currentTab, +1));
}

void UIShop::RefreshActionButton() {
    ShopItem* item = GetCurrentItem(currentTab);
    // A missing item is treated as Selected, which switches off the buy and select parts.
    const ItemState state = item ? GetItemState(*item) : ItemState::Selected;
    SetActive(AB.Get(), currentTab != ShopTab::Guns && item);
    SetActive(ABActiveRoot.Get(), state != ItemState::Selected);
    SetActive(ABDisabledRoot.Get(), state == ItemState::Selected);
    SetActive(ABBuyRoot.Get(), state == ItemState::Locked);
    SetActive(ABSelectRoot.Get(), state == ItemState::Unlocked);
    SetActive(ABSelectedRoot.Get(), state == ItemState::Selected);
    // The label shows the multiplied price, as the coin text does: with a multiplier of 4, a price
    // of 25 reads 100, yet BuyItem still takes 25 units.
    if (ABPrice) ABPrice->Content = std::to_string(ShopItem::DefaultPrice * Gameplay::Collectable::GlobalMultiplier);
    SetActive(ABReachLevelText.Get(), false);
}

void UIShop::OnActionClick() {
    ShopItem* item = GetCurrentItem(currentTab);
    if (!item) return;
    switch (GetItemState(*item)) {
        case ItemState::Selected: return;
        case ItemState::Locked: BuyItem(*item); break;
        case ItemState::Unlocked: SelectItem(*item); break;
    }
    // Redrawn after a refused purchase too; the preview is then rebuilt for the same item.
    OnItemChanged();
}

void UIShop::RefreshWeaponsSelector() {
    UIWeaponsSelector* selector = WeaponsSelector.Get();
    if (!selector) return;
    // Show and Hide are called only on a mismatch, so repeated redraws do not reopen a selector
    // that is already up.
    const bool active = selector->gameObject().activeSelf();
    if (currentTab == ShopTab::Guns && !active) selector->Show();
    else if (currentTab != ShopTab::Guns && active) selector->Hide();
}

void UIShop::DestroyPreview() {
    if (Engine::GameObject* preview = currentPreview.Get()) Engine::Destroy(preview);
    currentPreview = {};
}

void UIShop::RefreshPreview() {
    // The old model goes first, so an item without a template leaves the stage empty instead of
    // showing its predecessor.
    DestroyPreview();
    ShopItem* item = GetCurrentItem(currentTab);
    std::shared_ptr<Engine::Prefab> prefab = item ? item->PreviewTemplate() : nullptr;
    Engine::Transform* anchor = PreviewAnchor.Get();
    if (!prefab || !prefab->Root() || !anchor) return;
    const Engine::Transform& source = prefab->Root()->transform();
    Engine::GameObject* instance = Engine::Instantiate(*prefab->Root(), anchor);
    Engine::Transform& placed = instance->transform();
    // The template's own scale is kept as the base: 0.5 with a multiplier of 2 gives 1.
    const Engine::Vector3 scale = source.localScale() * item->PreviewScaleMlp;
    placed.SetLocalScale(scale);
    placed.SetLocalRotation(source.localRotation());
    placed.SetPosition(anchor->position() + item->PreviewOffset);
    SetLayerInHierarchy(*instance, Gameplay::GameLayers::Shop);
    instance->SetActive(true);
    currentPreview = instance;
    item->PreparePreview(*instance);
    if (auto* weaponPreview = instance->GetComponent<WeaponShopPreview>()) {
        // The skin is applied at the end of the frame, and another redraw may have destroyed this
        // preview by then, hence the checked reference.
        Engine::Ref<WeaponShopPreview> skinned(weaponPreview);
        Engine::Runtime::Current().AtEndOfFrame([skinned] {
            if (skinned) skinned->ApplySkin();
        }, 1, Engine::Ref<Engine::GameObject>(instance));
    }
    // The outline sits on the anchor, which outlives the previews, so it has to be switched back
    // on after a locked weapon turned it off.
    if (auto* outline = anchor->gameObject().GetComponent<Engine::Outline>()) outline->SetEnabled(true);
    if (currentTab == ShopTab::Guns && GetItemState(*item) == ItemState::Locked) {
        // A locked weapon shows as a black silhouette.
        if (auto* outline = anchor->gameObject().GetComponent<Engine::Outline>()) outline->SetEnabled(false);
        std::vector<Engine::MeshRenderer*> renderers;
        instance->GetComponentsInChildren(renderers, true);
        // The tint is set on this instance's renderers and goes with them, so nothing has to be
        // restored when the weapon is unlocked.
        for (Engine::MeshRenderer* renderer : renderers) renderer->Tint = Engine::Color{0, 0, 0, 1};
    }
    // Done here as well as in Update, so the new model does not wait a frame for its anchor and
    // pose.
    PlacePreview();
}

void UIShop::PlacePreview() {
    Engine::Transform* anchor = PreviewAnchor.Get();
    const Engine::Transform* target = (currentTab == ShopTab::Guns ? PreviewSmallAnchor : PreviewBigAnchor).Get();
    if (anchor && target) {
        // The preview is a child of this anchor, so moving and scaling the anchor carries the
        // model along.
        anchor->SetPosition(target->position());
        anchor->SetLocalScale(target->localScale());
    }
    if (Engine::GameObject* preview = currentPreview.Get(); preview && currentTab == ShopTab::Guns)
        if (const auto* weaponPreview = preview->GetComponent<WeaponShopPreview>(); weaponPreview && weaponPreview->IsStatic) {
            Engine::Transform& t = preview->transform();
            t.SetLocalPositionAndRotation(weaponPreview->StaticLocalPosition,
                                          Engine::Rotation::Euler(weaponPreview->StaticLocalRotation));
            t.SetLocalScale(weaponPreview->StaticLocalScale);
        }
    const bool rays = currentTab == ShopTab::Guns;
    if (Engine::RectTransform* rect = PreviewRays.Get()) {
        if (Engine::GameObject* parent = rect->gameObject().Parent()) SetActive(parent, rays);
        SetActive(&rect->gameObject(), rays);
        if (rays) {
            // Unscaled time keeps the rays turning while the game's time is slowed or stopped. At
            // 30 degrees per second, a frame of 0.02 seconds adds 0.6 degrees.
            const float angle = PreviewRaysRotationSpeed * Engine::Time::unscaledDeltaTime();
            Engine::Transform& turned = rect->gameObject().transform();
            turned.SetLocalRotation(turned.localRotation() * Engine::Rotation::Euler({0, 0, angle}));
        }
    }
}

void UIShop::MoveTabs(bool immediately) {
    Engine::RectTransform* tabs = TabsRoot.Get();
    const Engine::RectTransform* anchor = (currentTab == ShopTab::Guns ? GunsTabsAnchor : CharacterTabsAnchor).Get();
    if (!tabs || !anchor) return;
    if (immediately) {
        tabs->AnchoredPosition = anchor->AnchoredPosition;
        // Leftover velocity would push the tabs off the anchor at the next smoothed step.
        tabsVelocity = {0, 0, 0};
        return;
    }
    const Engine::Vector2 from = tabs->AnchoredPosition, to = anchor->AnchoredPosition;
    // The smoothing works on three components, so z is held at 0 and dropped afterwards. The
    // velocity lives in a member because each step continues from the last one.
    const Engine::Vector3 moved = Engine::Mathf::SmoothDamp(Engine::Vector3{from.x, from.y, 0}, Engine::Vector3{to.x, to.y, 0},
                                                            tabsVelocity, TabsPositionSmooth, Engine::Time::deltaTime());
    tabs->AnchoredPosition = {moved.x, moved.y};
}

void UIShop::Update() {
    // Shown is set at the peak of the opening blink and cleared at the peak of the closing one, so
    // nothing here runs while the shop is closed.
    if (!IsShown()) return;
    // The order must match the ShopTab values, because TabSlot is used as the index.
    const std::array<UIShopButtonBase*, 3> tabs{GunTabButton.Get(), EnemiesTabButton.Get(), HostageTabButton.Get()};
    for (ShopTab tab : AllTabs)
        if (UIShopButtonBase* button = tabs[TabSlot(tab)])
            button->SetState(tab == currentTab ? ButtonState::Selected : ButtonState::Unlocked);
    MoveTabs(false);
    PlacePreview();
    if (CoinsText)
        CoinsText->Content = std::to_string(Gameplay::Collectable::Amount() * Gameplay::Collectable::GlobalMultiplier);
}

}  // namespace Classes::Impl::UI::Shop
