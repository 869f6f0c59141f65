/*
 * Opens a branch's door on waking and swings it shut on request. Awake stores the door's authored
 * rotation, which is both the base of the open pose and the goal of the closing tween, so it must
 * run before CloseDoorIfNeeded.
 */
#include "gameplay/Branch.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/AuthoringMode.h"
#include "gameplay/Door.h"
#include "gameplay/RecordAsset.h"
#include "services/sdk/RemoteConfig.h"

namespace Classes::Impl::Gameplay {

void Branch::Visit(Engine::FieldVisitor& v) {
    v("BranchAsset", BranchAsset);
    v("LookTarget", LookTarget);
    v("StartPosition", StartPosition);
    v("BranchDoor", BranchDoor);
    v("BranchDoorStartRotation", BranchDoorStartRotation);
    v("BranchDoorCloseTween", BranchDoorCloseTween);
}

bool Branch::IsSupported() {
    return AuthoringMode::IsActive() || SDK::RemoteConfig::GetString(SupportedKey, "false") == "true";
}

void Branch::Awake() {
    Door* door = BranchDoor.Get();
    if (!door) return;
    // Remembered even when branches are off, so a later close never turns the door elsewhere.
    Engine::Transform& t = door->transform();
    doorStartRotation = t.rotation();
    // The extra turn multiplies from the left, so it is about the world's vertical axis however
    // the door itself is turned.
    if (IsSupported())
        t.SetRotation(Engine::Rotation::AngleAxis(BranchDoorStartRotation, Engine::Vec3::Up) * doorStartRotation);
}

// The closing tween targets the door's transform, not this component, so it has to be killed by
// that key.
void Branch::OnDestroy() {
    if (Door* door = BranchDoor.Get()) Engine::Runtime::Current().Tweens().Kill(&door->transform());
}

void Branch::CloseDoorIfNeeded() {
    Door* door = BranchDoor.Get();
    if (!door) return;
    // Held weakly, as the door may be destroyed while the tween runs.
    Engine::Ref<Engine::Transform> t(&door->transform());
    Engine::Runtime::Current()
        .Tweens()
        .To([t] { return t ? t->rotation() : Engine::Quaternion(1, 0, 0, 0); },
            [t](Engine::Quaternion q) {
                if (t) t->SetRotation(q);
            },
            doorStartRotation, BranchDoorCloseTween.Time)
        .SetEase(BranchDoorCloseTween.Ease)
        .SetUpdate(true)
        .SetTarget(t.Get());
}

}  // namespace Classes::Impl::Gameplay
