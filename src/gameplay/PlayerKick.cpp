#include "gameplay/PlayerKick.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "gameplay/Door.h"
#include "gameplay/DoorBakedMotion.h"
#include "gameplay/Player.h"
#include "gameplay/maps/Map.h"

namespace Classes::Impl::Gameplay {

bool PlayerKick::InvokeMethod(std::string_view method) {
    if (method == "OnKickHit") {
        OnKickHit();
        return true;
    }
    if (method == "OnKickCompleted") {
        OnKickCompleted();
        return true;
    }
    return false;
}

void PlayerKick::DoKick(const DoorBakedMotion* motion) {
    prevDoorBakedMotion = motion;
    kicking = true;
    if (Engine::GameObject* leg = Leg.Get()) leg->SetActive(true);
    Engine::Animator* animator = gameObject().GetComponentInChildren<Engine::Animator>(true);
    if (animator && animator->Controller) {
        animator->Play(KickState, -1, 0);
        return;
    }
    // Without a leg animation the kick lands at once.
    OnKickHit();
    OnKickCompleted();
}

Door* PlayerKick::FindKickDoor() const {
    Maps::Map* map = Maps::Map::Loaded();
    if (!map) return nullptr;
    std::vector<Door*> doors;
    map->gameObject().GetComponentsInChildren(doors, false);
    Player* player = gameObject().GetComponentInParent<Player>();
    const bool playback = player && player->ControllerType == PlayerControllerType::Playback;
    if (prevDoorBakedMotion && playback) {
        for (Door* d : doors)
            if (d->Guid() == prevDoorBakedMotion->DoorId) return d;
        return nullptr;
    }
    const Engine::Vector3 body = player ? player->transform().position() : transform().position();
    Door* best = nullptr;
    float bestDistance = Radius;
    for (Door* d : doors) {
        if (d->IsKicked()) continue;
        Engine::Vector3 offset = d->transform().position() - body;
        offset.y = 0;
        const float distance = Engine::Vec::Magnitude(offset);
        if (distance <= bestDistance) {
            best = d;
            bestDistance = distance;
        }
    }
    return best;
}

void PlayerKick::OnKickHit() {
    if (Door* door = FindKickDoor()) door->OnKickHit(gameObject().GetComponentInParent<Player>());
}

void PlayerKick::OnKickCompleted() {
    kicking = false;
    if (Engine::GameObject* leg = Leg.Get()) leg->SetActive(false);
}

}  // namespace Classes::Impl::Gameplay
