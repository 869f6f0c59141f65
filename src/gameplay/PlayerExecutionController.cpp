/*
 * Relays the execution character's animation cues to the player and steers the character's camera.
 * A cue comes in by name through InvokeMethod, takes its hit number from the animator's current
 * event and goes to the player, which passes it to its execution; without a player it is dropped.
 * LateUpdate reads the enemy and the execution data back from the player.
 */
#include "gameplay/PlayerExecutionController.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "gameplay/Enemy.h"
#include "gameplay/ExecutionData.h"
#include "gameplay/Player.h"

namespace Classes::Impl::Gameplay {
namespace {
Player* ThePlayer() { return Player::IsExist() ? Player::Instance() : nullptr; }
}  // namespace

void PlayerExecutionController::OnExecutionSlowMoIn(int n) {
    if (Player* p = ThePlayer()) p->OnExecutionSlowMoIn(n);
}
void PlayerExecutionController::OnExecutionHit(int n) {
    if (Player* p = ThePlayer()) p->OnExecutionHit(n);
}
void PlayerExecutionController::OnExecutionPossibleFail(int n) {
    if (Player* p = ThePlayer()) p->OnExecutionPossibleFail(n);
}
void PlayerExecutionController::OnExecutionEnemyDie() {
    if (Player* p = ThePlayer()) p->OnExecutionEnemyDie();
}
void PlayerExecutionController::OnExecutionFinished() {
    if (Player* p = ThePlayer()) p->OnExecutionFinished();
}

// Meaningful only while the animator is delivering an event; without an animator or a current
// event the hit number falls back to 0.
int PlayerExecutionController::EventInt() const {
    const Engine::Animator* animator = gameObject().GetComponent<Engine::Animator>();
    const Engine::AnimationEvent* e = animator ? animator->CurrentEvent() : nullptr;
    return e ? e->Int : 0;
}

bool PlayerExecutionController::InvokeMethod(std::string_view method) {
    if (method == "OnExecutionSlowMoIn") OnExecutionSlowMoIn(EventInt());
    else if (method == "OnExecutionHit") OnExecutionHit(EventInt());
    else if (method == "OnExecutionPossibleFail") OnExecutionPossibleFail(EventInt());
    else if (method == "OnExecutionEnemyDie") OnExecutionEnemyDie();
    else if (method == "OnExecutionFinished") OnExecutionFinished();
    else return false;
    return true;
}

void PlayerExecutionController::LateUpdate() {
    if (!cameraSearched) {
        // Set before the result is known, so a character without a camera is searched once and not
        // every frame.
        cameraSearched = true;
        camera = gameObject().GetComponentInChildren<Engine::VirtualCamera>(true);
    }
    Engine::VirtualCamera* cam = camera.Get();
    const Player* player = ThePlayer();
    if (!cam || !player) return;
    const ExecutionData* data = player->CurrentExecutionData().get();
    const Enemy* enemy = player->CurrentExecutionEnemy();
    // A lerp of 0 or less leaves the camera's rotation untouched.
    if (!data || !enemy || data->CameraBoneLerp <= 0) return;
    const Engine::Animator* animator = enemy->GetAnimator();
    const Engine::Transform* bone = animator ? animator->GetBoneTransform(data->CameraBoneTarget) : nullptr;
    const Engine::Transform* parent = cam->transform().parent();
    if (!bone || !parent) return;
    Engine::Vector3 toBone = bone->position() - cam->transform().position();
    if (Engine::Vec::Magnitude(toBone) < 0.00001f) toBone = Engine::Vec3::Zero;
    const Engine::Quaternion look = Engine::Rotation::LookRotation(toBone);
    // The blend starts from the parent's rotation, not the camera's own, so it does not build up
    // over frames: 0.25 gives a quarter of the turn from the parent's view toward the bone each
    // time.
    cam->transform().SetRotation(Engine::Rotation::Slerp(parent->rotation(), look, data->CameraBoneLerp));
}

}  // namespace Classes::Impl::Gameplay
