/*
 * Hands the type information of the UI components listed here to the engine's TypeRegistry in one
 * function. Nothing registers by merely including a header or loading the program: a type from
 * this list enters the registry when RegisterUiTypes runs, so the call has to come before anything
 * that looks these types up there.
 */
#include "ui/UiTypes.h"

#include "ui/UIBeforeRun.h"
#include "ui/UIBlinker.h"
#include "ui/UICollectable.h"
#include "ui/UICompleted.h"
#include "ui/UIConfetti.h"
#include "ui/UIFailed.h"
#include "ui/UIFireFinger.h"
#include "ui/UILevel.h"
#include "ui/UISettingsToggle.h"
#include "ui/UIBranch.h"
#include "ui/QTE.h"
#include "ui/RingChart.h"
#include "ui/UIExecution.h"
#include "ui/UIGameplay.h"
#include "ui/UIGameplayGroup.h"
#include "ui/UIHealthBar.h"
#include "ui/UIKickSwipe.h"
#include "ui/UIKillText.h"
#include "ui/UIReactiveButton.h"
#include "ui/UILoading.h"
#include "ui/UIRecordAnswer.h"
#include "ui/UIRecordQuestion.h"
#include "ui/UIRestart.h"
#include "ui/UINewWeapon.h"
#include "ui/UISkinOffer.h"
#include "ui/UISkinRect.h"
#include "ui/UIRevive.h"
#include "ui/WeaponRTPreview.h"
#include "ui/shop/EnemyShopItem.h"
#include "ui/shop/HostageShopItem.h"
#include "ui/shop/HostageShopPreview.h"
#include "ui/UIJoystickRenderer.h"
#include "ui/UIJoystickState.h"
#include "ui/UIWeaponButton.h"
#include "ui/UIWeapons.h"
#include "ui/shop/UIShop.h"
#include "ui/shop/UIShopButtonBase.h"
#include "ui/shop/UISkinView.h"
#include "ui/shop/UIWeaponsSelector.h"
#include "ui/shop/WeaponShopItem.h"
#include "ui/shop/WeaponShopPreview.h"

namespace Classes::Impl::UI {

// To add a component to this list, include its header above and add one Register line; a forward
// declaration is not enough for a type whose static information is needed. The function keeps no
// record of earlier calls, so a second call passes the whole list to the registry again.
void RegisterUiTypes() {
    using Engine::TypeInfoOf;
    using Engine::TypeRegistry;
    // UIWeapons, further down, derives from this group; each class has its own entry, and listing
    // the base does not list the derived class.
    TypeRegistry::Register(TypeInfoOf<UIGameplayGroup>());
    TypeRegistry::Register(TypeInfoOf<UIGameplay>());
    TypeRegistry::Register(TypeInfoOf<UIBlinker>());
    TypeRegistry::Register(TypeInfoOf<UILoading>());
    TypeRegistry::Register(TypeInfoOf<UIRestart>());
    TypeRegistry::Register(TypeInfoOf<UIRevive>());
    TypeRegistry::Register(TypeInfoOf<UIKickSwipe>());
    TypeRegistry::Register(TypeInfoOf<UIBranch>());
    TypeRegistry::Register(TypeInfoOf<UIRecordQuestion>());
    TypeRegistry::Register(TypeInfoOf<UIRecordAnswer>());
    // The shop components live in the nested Shop namespace, hence the qualifier on these entries.
    TypeRegistry::Register(TypeInfoOf<Shop::UIShop>());
    TypeRegistry::Register(TypeInfoOf<Shop::WeaponShopItem>());
    TypeRegistry::Register(TypeInfoOf<Shop::EnemyShopItem>());
    TypeRegistry::Register(TypeInfoOf<Shop::HostageShopItem>());
    TypeRegistry::Register(TypeInfoOf<Shop::HostageShopPreview>());
    TypeRegistry::Register(TypeInfoOf<Shop::UIShopButtonBase>());
    TypeRegistry::Register(TypeInfoOf<Shop::UIWeaponsSelector>());
    TypeRegistry::Register(TypeInfoOf<Shop::UISkinView>());
    TypeRegistry::Register(TypeInfoOf<Shop::WeaponShopPreview>());
    TypeRegistry::Register(TypeInfoOf<UIKillText>());
    TypeRegistry::Register(TypeInfoOf<UIHealthBar>());
    // The base of UIWeaponButton, which has a separate entry below.
    TypeRegistry::Register(TypeInfoOf<UIReactiveButton>());
    TypeRegistry::Register(TypeInfoOf<UIExecution>());
    TypeRegistry::Register(TypeInfoOf<QTE>());
    TypeRegistry::Register(TypeInfoOf<RingChart>());
    TypeRegistry::Register(TypeInfoOf<UIBeforeRun>());
    TypeRegistry::Register(TypeInfoOf<UICompleted>());
    TypeRegistry::Register(TypeInfoOf<UIFailed>());
    TypeRegistry::Register(TypeInfoOf<UILevel>());
    TypeRegistry::Register(TypeInfoOf<UISettingsToggle>());
    TypeRegistry::Register(TypeInfoOf<UICollectable>());
    TypeRegistry::Register(TypeInfoOf<UIFireFinger>());
    // UISkinRect creates previews of this type while the game runs.
    TypeRegistry::Register(TypeInfoOf<WeaponRTPreview>());
    TypeRegistry::Register(TypeInfoOf<UINewWeapon>());
    TypeRegistry::Register(TypeInfoOf<UISkinOffer>());
    TypeRegistry::Register(TypeInfoOf<UISkinRect>());
    // UIWeapons fetches this component from each copy of its main button, and the button finds
    // UIWeapons through its parents, so the two entries belong together.
    TypeRegistry::Register(TypeInfoOf<UIWeaponButton>());
    TypeRegistry::Register(TypeInfoOf<UIWeapons>());
    TypeRegistry::Register(TypeInfoOf<UIJoystickState>());
    TypeRegistry::Register(TypeInfoOf<UIJoystickRenderer>());
    TypeRegistry::Register(TypeInfoOf<UIConfetti>());
}

}  // namespace Classes::Impl::UI
