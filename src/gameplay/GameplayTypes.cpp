/*
 * Enters the gameplay classes in the engine's type registry, one call per class, and then has the
 * recorded runs register their file format. The many includes are needed because TypeInfoOf works
 * on the class itself, and a forward declaration would not show its type information. The function
 * keeps no state and takes no input; its whole effect is on the registry.
 */
#include "gameplay/GameplayTypes.h"

#include "gameplay/ABTestFever.h"
#include "gameplay/ABTestLevelOrder.h"
#include "gameplay/Branch.h"
#include "gameplay/CameraBobber.h"
#include "gameplay/ContentPreloader.h"
#include "gameplay/DifficultyBalancing.h"
#include "gameplay/Door.h"
#include "gameplay/Enemy.h"
#include "gameplay/EnemyActionInvoker.h"
#include "gameplay/EnemyArmor.h"
#include "gameplay/EnemyHealthManager.h"
#include "gameplay/EnemyAnimatorState.h"
#include "gameplay/EnemyInstanceSetup.h"
#include "gameplay/EnemyReskins.h"
#include "gameplay/EnemySkin.h"
#include "gameplay/EnemyExecutionMarker.h"
#include "gameplay/ExecutionData.h"
#include "gameplay/ExecutionEntry.h"
#include "gameplay/Executions.h"
#include "gameplay/Explosion.h"
#include "gameplay/ExplosiveBarrel.h"
#include "gameplay/Game.h"
#include "gameplay/Glass.h"
#include "gameplay/Cutscene.h"
#include "gameplay/DecorPot.h"
#include "gameplay/Final.h"
#include "gameplay/HeavenHell.h"
#include "gameplay/PhysicalizeUsable.h"
#include "gameplay/Rocket.h"
#include "gameplay/SplineFollower.h"
#include "gameplay/Vehicle.h"
#include "gameplay/HorizontalFOV.h"
#include "gameplay/HostageCameraMotion.h"
#include "gameplay/InteractiveObject.h"
#include "gameplay/Loader.h"
#include "gameplay/MapProvider.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/RecordAssetFiles.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerExecutionController.h"
#include "gameplay/PlayerKick.h"
#include "gameplay/PlayerRealtimeController.h"
#include "gameplay/PlayerTrigger.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/SyncFOV.h"
#include "gameplay/Usable.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponPickup.h"
#include "gameplay/Collectable.h"
#include "gameplay/WeaponArrow.h"
#include "gameplay/WeaponInspectAnimatorState.h"
#include "gameplay/WeaponSkinData.h"
#include "gameplay/WeaponSkinner.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"
#include "gameplay/maps/MapSessionObject.h"

namespace Classes::Impl::Gameplay {

// A new gameplay class needs both its header above and a line here. Without the line it compiles
// as before, but this function does not make it known by name.
void RegisterGameplayTypes() {
    using Engine::TypeInfoOf;
    using Engine::TypeRegistry;
    // The name is the one given to RAILSHOT_TYPE in the class, here "Classes.Impl.Gameplay.Game".
    // Renaming that string changes what a lookup has to ask for, even if the C++ name stays.
    TypeRegistry::Register(TypeInfoOf<Game>());
    TypeRegistry::Register(TypeInfoOf<World>());
    TypeRegistry::Register(TypeInfoOf<WeaponSkinData>());
    TypeRegistry::Register(TypeInfoOf<WeaponSkinner>());
    TypeRegistry::Register(TypeInfoOf<EnemyReskins>());
    TypeRegistry::Register(TypeInfoOf<EnemySkin>());
    // Game holds its provider through a shared_ptr, unlike the scene objects it refers to through
    // Ref.
    TypeRegistry::Register(TypeInfoOf<MapProvider>());
    TypeRegistry::Register(TypeInfoOf<ABTestLevelOrder>());
    TypeRegistry::Register(TypeInfoOf<ABTestFever>());
    TypeRegistry::Register(TypeInfoOf<DifficultyBalancing>());
    TypeRegistry::Register(TypeInfoOf<Loader>());
    TypeRegistry::Register(TypeInfoOf<ContentPreloader>());
    TypeRegistry::Register(TypeInfoOf<Player>());
    // Game pauses and resumes this controller around the death of a hostage.
    TypeRegistry::Register(TypeInfoOf<PlayerPlaybackController>());
    TypeRegistry::Register(TypeInfoOf<PlayerRealtimeController>());
    TypeRegistry::Register(TypeInfoOf<PlayerKick>());
    TypeRegistry::Register(TypeInfoOf<Slowmotion>());
    TypeRegistry::Register(TypeInfoOf<CameraBobber>());
    TypeRegistry::Register(TypeInfoOf<HorizontalFOV>());
    TypeRegistry::Register(TypeInfoOf<SyncFOV>());
    TypeRegistry::Register(TypeInfoOf<Weapon>());
    TypeRegistry::Register(TypeInfoOf<WeaponPickup>());
    TypeRegistry::Register(TypeInfoOf<Collectable>());
    // Registering a base class does not cover the classes built on it: HeavenHell and Final derive
    // from Usable and have their own lines further down.
    TypeRegistry::Register(TypeInfoOf<Usable>());
    TypeRegistry::Register(TypeInfoOf<EnemyActionInvoker>());
    TypeRegistry::Register(TypeInfoOf<WeaponInspectAnimatorState>());
    TypeRegistry::Register(TypeInfoOf<WeaponArrow>());
    TypeRegistry::Register(TypeInfoOf<Enemy>());
    TypeRegistry::Register(TypeInfoOf<EnemyArmor>());
    TypeRegistry::Register(TypeInfoOf<EnemyHealthManager>());
    TypeRegistry::Register(TypeInfoOf<HostageCameraMotion>());
    TypeRegistry::Register(TypeInfoOf<EnemyAnimatorState>());
    TypeRegistry::Register(TypeInfoOf<EnemyInstanceSetup>());
    // A kick on a door marked IsFinalDoor is what makes Game finish the level.
    TypeRegistry::Register(TypeInfoOf<Door>());
    TypeRegistry::Register(TypeInfoOf<Explosion>());
    TypeRegistry::Register(TypeInfoOf<ExplosiveBarrel>());
    TypeRegistry::Register(TypeInfoOf<InteractiveObject>());
    TypeRegistry::Register(TypeInfoOf<Glass>());
    TypeRegistry::Register(TypeInfoOf<PhysicalizeUsable>());
    TypeRegistry::Register(TypeInfoOf<Rocket>());
    TypeRegistry::Register(TypeInfoOf<SplineFollower>());
    TypeRegistry::Register(TypeInfoOf<Vehicle>());
    // HeavenHell has a name of its own and visits many fields beyond those of Usable, so it needs
    // its own entry.
    TypeRegistry::Register(TypeInfoOf<HeavenHell>());
    TypeRegistry::Register(TypeInfoOf<DecorPot>());
    TypeRegistry::Register(TypeInfoOf<Cutscene>());
    TypeRegistry::Register(TypeInfoOf<Final>());
    TypeRegistry::Register(TypeInfoOf<ExecutionData>());
    TypeRegistry::Register(TypeInfoOf<Executions>());
    TypeRegistry::Register(TypeInfoOf<ExecutionEntry>());
    TypeRegistry::Register(TypeInfoOf<EnemyExecutionMarker>());
    TypeRegistry::Register(TypeInfoOf<PlayerExecutionController>());
    // Glass relies on this class to tell the player's volume from other colliders.
    TypeRegistry::Register(TypeInfoOf<PlayerTrigger>());
    TypeRegistry::Register(TypeInfoOf<Branch>());
    // These classes live in the nested Maps namespace, so their names are qualified here.
    TypeRegistry::Register(TypeInfoOf<Maps::Map>());
    // Glass derives from MapObject but is registered before it, so the list does not follow the
    // order of inheritance.
    TypeRegistry::Register(TypeInfoOf<Maps::MapObject>());
    TypeRegistry::Register(TypeInfoOf<Maps::MapSessionObject>());
    // Runs have a file format of their own (not a "fields" data asset).
    RecordAssetFiles::Register();
}

}  // namespace Classes::Impl::Gameplay
