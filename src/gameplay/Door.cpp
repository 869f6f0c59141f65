/*
 * Opens a door on a kick, and either simulates and records the leaf's swing or replays a baked
 * one. ResolveKick chooses the door and OnKickHit sets its mode. With write set, Push frees the
 * body, Update records its poses and OnCollisionEnter strikes what the leaf touches; with read
 * set, Update places the leaf from the baked frames and delivers the baked kill. A kick leaves
 * exactly one of the two set. Both modes count time from hitTime, which is what lets recorded
 * times line up on replay. Setup clears this state for the next run.
 */
#include "gameplay/Door.h"

#include <cmath>
#include <limits>

#include "engine/Clock.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/Enemy.h"
#include "gameplay/Events.h"
#include "gameplay/IDoorHitReceiver.h"
#include "gameplay/IKick.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerKick.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/maps/Map.h"
#include "presentation/Env.h"
#include "presentation/EnvPreset.h"

namespace Classes::Impl::Gameplay {
namespace {

/// The first component of type T on `object` or its nearest ancestor that has one.
template <typename T>
T* InSelfOrParents(Engine::GameObject* object) {
    // The dynamic_cast lets T be an interface such as IDoorHitReceiver, not only a component
    // class.
    for (; object; object = object->Parent())
        for (const auto& component : object->Components())
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
    return nullptr;
}

Player* CurrentPlayer() { return Player::IsExist() ? Player::Instance() : nullptr; }

bool Records(const Player* player) { return player && player->ControllerType == PlayerControllerType::Realtime; }

/// The run the player's playback controller holds, or null.
RecordAsset* PlayerRun() {
    Player* player = CurrentPlayer();
    PlayerPlaybackController* playback = player ? player->PlaybackController() : nullptr;
    return playback ? playback->RecordAsset.get() : nullptr;
}

// Playback mode alone is not enough: the controller must also hold a run.
bool PlayerPlaysBack() {
    Player* player = CurrentPlayer();
    return player && player->ControllerType == PlayerControllerType::Playback && PlayerRun();
}

/// The first descendant of `object` named `name`, depth first, or null.
Engine::GameObject* FindDescendant(const Engine::GameObject& object, std::string_view name) {
    for (const auto& child : object.Children()) {
        if (child->Name() == name) return child.get();
        if (Engine::GameObject* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

// A kick without a foot is measured from the kicker's body instead.
Engine::Vector3 FootPosition(const IKick& kick) {
    Engine::Transform* foot = kick.KickFeet();
    return foot ? foot->position() : kick.KickBodyPosition();
}

}  // namespace

void Door::Visit(Engine::FieldVisitor& v) {
    MapObject::Visit(v);
    v("PushForce", PushForce);
    v("PushForceMode", PushForceMode);
    v("HasConstantDirection", HasConstantDirection);
    v("ConstantDirection", ConstantDirection);
    v("PushAudioSource", PushAudioSource);
    v("IsFinalDoor", IsFinalDoor);
    v("EnableSkyboxOnKick", EnableSkyboxOnKick);
    v("ConnectedDoor", ConnectedDoor);
    v("EnemiesToSetVisible", EnemiesToSetVisible);
    v("CustomAnchor", CustomAnchor);
    v("ChangeEnvPresetOnKick", ChangeEnvPresetOnKick);
    v("KickNewPreset", KickNewPreset);
    v("KeepParentCollisions", KeepParentCollisions);
    v("CustomIgnoreCollisionColliders", CustomIgnoreCollisionColliders);
    v("IgnoreCollisionColliders", IgnoreCollisionColliders);
    v("LeafMass", LeafMass);
    v("LeafAngularDrag", LeafAngularDrag);
    v("HingeLimit", HingeLimit);
}

// ---- creation and set-up ------------------------------------------------------------------------

void Door::Awake() { EnsureLeafPhysics(); }

// A body that already exists keeps its own mass and drag; only one created here gets the leaf
// values. Either way it ends up kinematic, which is how FindInReach recognises a closed door.
void Door::EnsureLeafPhysics() {
    Engine::Rigidbody* body = gameObject().GetComponent<Engine::Rigidbody>();
    if (!body) {
        if (LeafColliders().empty()) return;
        body = gameObject().AddComponent<Engine::Rigidbody>();
        body->SetMass(LeafMass);
        body->SetAngularDrag(LeafAngularDrag);
    }
    body->SetIsKinematic(true);
}

// A door that already has a joint keeps it, and one without a Hinge child swings free of any joint
// made here.
void Door::MakeHingeJoint(Engine::Vector3 pushDirection) {
    Engine::GameObject* hinge = gameObject().FindChild(HingeName);
    if (!hinge || gameObject().GetComponent<Engine::Joint>()) return;
    // The pin sits on the face the leaf turns toward, so that the leaf's edge clears the post.
    const Engine::Transform& h = hinge->transform();
    Engine::Vector3 face = h.forward();
    // With the hinge's forward at (0, 0, 1) and a push along (0, 0, -1) the dot product is -1, so
    // the face is flipped to the side the leaf is pushed toward.
    if (glm::dot(face, pushDirection) < 0) face = -face;
    float halfThickness = 0;
    if (auto* renderer = gameObject().GetComponentInChildren<Engine::MeshRenderer>()) {
        const Engine::Vector3 extents = renderer->WorldBounds().extents;
        // Projects the box's half size onto the face direction. For a face of (0, 0, 1) and
        // extents of (0.5, 1, 0.05) this gives 0.05, half the leaf's thickness.
        halfThickness = glm::dot(glm::abs(face), extents);
    }
    const Engine::Transform& t = transform();
    hingeJoint = gameObject().AddComponent<Engine::CharacterJoint>();
    // The joint works in the door's local space, so the world-space pin and axes are converted
    // first.
    hingeJoint->SetAnchor(t.InverseTransformPoint(h.position() + face * halfThickness));
    hingeJoint->SetAxis(t.InverseTransformDirection(h.up()));
    hingeJoint->SetSwingAxis(t.InverseTransformDirection(h.right()));
    hingeJoint->SetLimits(-HingeLimit, HingeLimit, 0, 0);
}

void Door::Start() {
    // Colliders join the physics world when enabled, so the ignores wait for Start.
    std::vector<Engine::Collider*> others;
    if (!KeepParentCollisions && gameObject().Parent())
        for (const auto& component : gameObject().Parent()->Components())
            if (auto* collider = dynamic_cast<Engine::Collider*>(component.get())) others.push_back(collider);
    if (CustomIgnoreCollisionColliders)
        for (const auto& ref : IgnoreCollisionColliders)
            if (Engine::Collider* collider = ref.Get()) others.push_back(collider);
    IgnoreCollisions(others);
}

void Door::Setup(Maps::MapLoadMode) {
    read.reset();
    write.reset();
    readPrevFrameIndex = 0;
    readEnemyKilled = false;
    hitTime = 0;
    kicked = false;
    sqrSpeedBeforeStep = 0;
    // The map's own player: asking for the singleton here would settle it in the middle of a load.
    const Maps::Map* map = gameObject().GetComponentInParent<Maps::Map>();
    Player* player = map ? map->gameObject().GetComponentInChildren<Player>(true) : nullptr;
    if (Records(player)) SetPlayerCollisionsIgnored(*player, false);
    // The joint has to be gone at once: it must not hold the leaf while the pose is restored, and
    // MakeHingeJoint would refuse to build a new one at the next kick if it were still there.
    if (Engine::CharacterJoint* joint = hingeJoint.Get()) Engine::DestroyImmediate(joint);
    Engine::Rigidbody* body = LeafBody();
    if (!body || !startPose.recorded) return;
    body->SetIsKinematic(startPose.isKinematic);
    transform().SetPositionAndRotation(startPose.position, startPose.rotation);
}

Engine::Rigidbody* Door::LeafBody() const { return gameObject().GetComponent<Engine::Rigidbody>(); }

std::vector<Engine::Collider*> Door::LeafColliders() const {
    std::vector<Engine::Collider*> colliders;
    gameObject().GetComponentsInChildren(colliders, true);
    return colliders;
}

void Door::IgnoreCollisions(const std::vector<Engine::Collider*>& others) {
    if (others.empty()) return;
    for (Engine::Collider* own : LeafColliders()) {
        if (!own->IsActiveAndEnabled()) continue;
        for (Engine::Collider* other : others)
            if (other != own && other->IsActiveAndEnabled()) Engine::Physics::IgnoreCollision(*own, *other);
    }
}

void Door::SetPlayerCollisionsIgnored(const Player& player, bool ignored) {
    auto* capsule = player.gameObject().GetComponent<Engine::CapsuleCollider>();
    if (!capsule || !capsule->IsActiveAndEnabled()) return;
    for (Engine::Collider* own : LeafColliders())
        if (own->IsActiveAndEnabled()) Engine::Physics::IgnoreCollision(*own, *capsule, ignored);
}

// ---- finding the kicked door --------------------------------------------------------------------

float Door::SearchFactor(const IKick& kick, const Door& door, bool secondAttempt) {
    // The cases are tested in order of priority. For a kick radius of 2 the reach is 1.734 when
    // drunk, 0.4 for a door behind the player, 4 on a second attempt and 2 otherwise. A door
    // behind the player therefore stays at 0.4 even on the second attempt.
    Maps::Map* map = Maps::Map::Loaded();
    if (map && map->Drunkness > DrunkMinDrunkness) return DrunkFactor;
    if (const auto* playerKick = dynamic_cast<const PlayerKick*>(&kick)) {
        if (const Player* player = playerKick->KickPlayer()) {
            Engine::Vector3 offset = door.transform().position() - player->transform().position();
            offset.y = 0;
            // Only the sign is needed, so the offset is not normalised.
            if (glm::dot(player->transform().forward(), offset) < 0) return BehindFactor;
        }
    }
    return secondAttempt ? SecondAttemptFactor : 1;
}

// Returns the first door within reach in the order the search lists them, which need not be the
// nearest. A door whose body is no longer kinematic has already been pushed open and is passed
// over.
Door* Door::FindInReach(const IKick& kick, bool secondAttempt) {
    const Engine::Vector3 foot = FootPosition(kick);
    for (Door* door : Engine::FindObjectsOfType<Door>()) {
        Engine::Rigidbody* body = door->LeafBody();
        if (body && !body->isKinematic()) continue;
        const float reach = SearchFactor(kick, *door, secondAttempt) * kick.KickRadius();
        if (Engine::Vec::Distance(door->transform().position(), foot) < reach) return door;
    }
    return nullptr;
}

// Playback has to open the door that was recorded, so a guid without a match gives null instead of
// falling back to the reach search.
Door* Door::GetKickDoor(const IKick& kick, bool secondAttempt) {
    if (const DoorBakedMotion* motion = kick.KickDoorBakedMotion(); motion && PlayerPlaysBack()) {
        for (Door* door : Engine::FindObjectsOfType<Door>())
            if (door->Guid() == motion->DoorId) return door;
        return nullptr;
    }
    Door* door = FindInReach(kick, secondAttempt);
    // The wider search runs only after no door was found at normal reach, so a door close by is
    // preferred over a farther one.
    if (!door && !secondAttempt) door = FindInReach(kick, true);
    return door;
}

bool Door::ResolveKick(const IKick& kick) {
    Door* door = GetKickDoor(kick, false);
    if (door) door->OnKickHit(kick, false);
    return door != nullptr;
}

// ---- the kick -----------------------------------------------------------------------------------

void Door::OnKickHit(const IKick& kick, bool fromConnectedDoor) {
    // Listeners to the kick event, or the connected door's own kick, may destroy this door, so
    // self is checked after each of them before members are touched again.
    Engine::Ref<Door> self(this);
    for (const auto& ref : EnemiesToSetVisible)
        if (Enemy* enemy = ref.Get()) enemy->SetVisible();
    const DoorBakedMotion* motion = kick.KickDoorBakedMotion();
    // The kick carries the motion of the door it hit. The second leaf looks up its own in the run
    // by guid, and is pushed by physics if the run has none for it.
    if (fromConnectedDoor)
        if (RecordAsset* run = PlayerRun()) motion = run->Timeline.FindDoorMotion(Guid());
    read.reset();
    // The final door is always simulated, even when the kick brings a motion.
    if (motion && !IsFinalDoor) read = *motion;
    gameObject().SetTag(KickedTag);
    // The colliders may sit on child objects, and each of those needs the tag itself.
    for (Engine::Collider* own : LeafColliders()) own->gameObject().SetTag(KickedTag);
    if (read) {
        write.reset();
    } else {
        write = DoorBakedMotion{};
        // Playback finds the door again by this guid in GetKickDoor.
        write->DoorId = Guid();
        Push(kick);
    }
    if (!fromConnectedDoor)
        if (Engine::AudioSource* audio = PushAudioSource.Get()) audio->Play();
    hitTime = Engine::Time::time();
    kicked = true;
    // Keeps the swinging leaf and the recording player from colliding. The ignore lasts until
    // Setup lifts it.
    if (Player* player = CurrentPlayer(); Records(player)) SetPlayerCollisionsIgnored(*player, true);
    Events::OnDoorKicked(this);
    if (!self) return;
    // Passing true stops the chain after one step. Two leaves that name each other would otherwise
    // kick back and forth without end.
    if (!fromConnectedDoor)
        if (Door* connected = ConnectedDoor.Get(); connected && connected != this) connected->OnKickHit(kick, true);
    if (!self) return;
    if (ChangeEnvPresetOnKick && KickNewPreset && Presentation::Env::IsExist())
        Presentation::Env::Instance()->ApplyPreset(KickNewPreset.get());
}

// The leaf is pushed away from the kicker along the ground unless a constant direction is
// authored. A door at (0, 1, 5) kicked from (0, 1.5, 3) has an offset of (0, -0.5, 2), which
// flattens and normalises to (0, 0, 1); at the default force that is an impulse of 40 along z.
void Door::Push(const IKick& kick) {
    Engine::Rigidbody* body = LeafBody();
    if (!body) return;
    Engine::Vector3 direction;
    if (HasConstantDirection) {
        direction = Engine::Vec::Normalized(ConstantDirection);
    } else {
        direction = transform().position() - kick.KickBodyPosition();
        direction.y = 0;
        direction = Engine::Vec::Normalized(direction);
    }
    Engine::Vector3 at = transform().position();
    if (auto* renderer = gameObject().GetComponentInChildren<Engine::MeshRenderer>()) at = renderer->WorldBounds().center;
    // The force acts at the middle of the leaf, but at the height of the foot.
    at.y = FootPosition(kick).y;
    // The joint is made while the leaf is still kinematic and in its closed pose, so it is already
    // pinned when the force acts.
    MakeHingeJoint(direction);
    body->SetIsKinematic(false);
    body->AddForceAtPosition(direction * PushForce, at, PushForceMode);
    // A touch may come before the next Update takes a sample, and would otherwise be judged by the
    // value left from before the kick.
    sqrSpeedBeforeStep = Engine::Vec::SqrMagnitude(body->velocity());
}

void Door::InvokeFakeKickEvent() { Events::OnDoorKicked(this); }

// ---- every frame --------------------------------------------------------------------------------

void Door::Update() {
    if (!write && !read) return;
    const float t = Engine::Time::time() - hitTime;
    if (write) RecordFrame(t);
    if (read) {
        ReplayFrame(t);
        ReplayKill(t);
    }
}

void Door::RecordFrame(float t) {
    Engine::Rigidbody* body = LeafBody();
    if (!body) return;
    // Sampled ahead of the return below, because strikes are still judged by this speed after
    // recording has stopped.
    sqrSpeedBeforeStep = Engine::Vec::SqrMagnitude(body->velocity());
    if (t >= RecordTime || body->IsSleeping()) return;
    write->Frames.push_back({t, body->position(), body->rotation()});
}

// Scans until the time difference starts to grow, then returns the frame at which it grew and
// leaves prevIndex on the nearest one. With frames at 0, 0.1, 0.2 and 0.3 and t = 0.12, the
// differences run 0.12, 0.02, 0.08: prevIndex becomes 1 and the frame at 0.2 is returned. Frame
// times must ascend for this to work.
const DoorBakedMotion::DoorBakedFrame* Door::GetReadFrame(const std::vector<DoorBakedMotion::DoorBakedFrame>& frames,
                                                         float t, int& prevIndex) {
    int nearest = -1;
    float nearestDifference = std::numeric_limits<float>::infinity();
    // Replay time only moves forward, so frames before the last nearest one need not be scanned
    // again.
    for (int i = std::max(prevIndex, 0); i < static_cast<int>(frames.size()); ++i) {
        const float difference = std::abs(frames[i].Time - t);
        if (nearest >= 0 && difference > nearestDifference) {
            prevIndex = nearest;
            return &frames[i];
        }
        if (difference < nearestDifference) {
            nearest = i;
            nearestDifference = difference;
        }
    }
    return nullptr;
}

void Door::ReplayFrame(float t) {
    // Once the frames run out there is no new pose, and the leaf stays where the last one put it.
    if (const auto* frame = GetReadFrame(read->Frames, t, readPrevFrameIndex))
        transform().SetPositionAndRotation(frame->Position, frame->Rotation);
}

void Door::ReplayKill(float t) {
    // A kill time of 0 or an empty id means the recording holds no kill.
    if (readEnemyKilled || !(read->EnemyKillTime > 0) || read->KilledEnemyId.empty() || t < read->EnemyKillTime) return;
    // Set before the search, so the kill is tried once even when the enemy is not found.
    readEnemyKilled = true;
    Enemy* enemy = nullptr;
    for (Enemy* e : Enemy::Instances())
        if (e->Guid() == read->KilledEnemyId) {
            enemy = e;
            break;
        }
    if (!enemy || enemy->DoorInvincible) return;
    // Stays null when no part was recorded or none of that name has a body; the hit is delivered
    // all the same.
    Engine::Rigidbody* part = nullptr;
    if (!read->KilledEnemyHitRbName.empty())
        if (Engine::GameObject* found = FindDescendant(enemy->gameObject(), read->KilledEnemyHitRbName))
            part = found->GetComponent<Engine::Rigidbody>();
    enemy->OnDoorHit(*this, part, read->KilledEnemyHitPoint, read->KilledEnemyHitNormal);
}

// ---- striking -----------------------------------------------------------------------------------

void Door::OnCollisionEnter(const Engine::Collision& collision) {
    // A replaying door takes its kill from the recording, so contacts must not deliver a second
    // hit.
    if (IsFinalDoor || read) return;
    // The speed the leaf had coming into the touch: by now the contact has slowed it.
    if (write && sqrSpeedBeforeStep < MinStrikeSqrSpeed) return;
    Engine::Collider* other = collision.collider.Get();
    if (!other) return;
    // The touched collider may belong to a body part, with the receiver somewhere above it.
    auto* receiver = InSelfOrParents<IDoorHitReceiver>(&other->gameObject());
    if (!receiver) return;
    auto* enemy = dynamic_cast<Enemy*>(receiver);
    if (enemy && enemy->DoorInvincible) return;
    // Only the first living enemy is recorded. This has to come before OnDoorHit, which may kill
    // the enemy and so make the IsDead test fail.
    if (write && write->KilledEnemyId.empty() && enemy && !enemy->IsDead()) RecordKill(collision, *enemy);
    const Engine::Vector3 point = collision.contacts.empty() ? Engine::Vec3::Zero : collision.contacts.front().point;
    const Engine::Vector3 normal = collision.contacts.empty() ? Engine::Vec3::Zero : collision.contacts.front().normal;
    receiver->OnDoorHit(*this, other->attachedRigidbody(), point, normal);
}

void Door::RecordKill(const Engine::Collision& collision, Enemy& enemy) {
    write->EnemyKillTime = Engine::Time::time() - hitTime;
    write->KilledEnemyId = enemy.Guid();
    Engine::Rigidbody* part = collision.collider ? collision.collider->attachedRigidbody() : nullptr;
    // The part is kept by name because a recording outlives the scene's objects. ReplayKill takes
    // the first descendant with that name, so part names should be unique within an enemy.
    write->KilledEnemyHitRbName = part ? part->gameObject().Name() : std::string();
    if (!collision.contacts.empty()) {
        write->KilledEnemyHitPoint = collision.contacts.front().point;
        write->KilledEnemyHitNormal = collision.contacts.front().normal;
    }
}

}  // namespace Classes::Impl::Gameplay
