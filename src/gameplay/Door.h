#pragma once
// A door between rooms. The rigid body on the door's object carries the leaf (the colliders
// below it) and is kinematic until kicked. A kick either pushes it open by physics, about its
// hinge joint, while its motion is recorded (up to RecordTime seconds, until the body sleeps),
// or replays a motion baked into the run, frame by frame, with the enemy the door killed at
// the baked moment. A pushed door strikes the enemies it touches.
//
// Map templates may leave the body and the hinge out: a door with colliders below it gets a
// body of LeafMass on its object, and, when it has a child named Hinge and no joint, a kick
// joins it to the world by a hinge turning about the Hinge child's vertical axis within
// +-HingeLimit degrees, pinned on the face the leaf turns toward.
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "gameplay/DoorBakedMotion.h"
#include "gameplay/maps/MapObject.h"

namespace Engine {
class AudioSource;
class CharacterJoint;
class Collider;
struct Collision;
}  // namespace Engine

namespace Classes::Impl::Presentation {
class EnvPreset;
}

namespace Classes::Impl::Gameplay {

class Enemy;
class IKick;
class Player;

class Door : public Maps::MapObject {
    RAILSHOT_TYPE(Door, "Classes.Impl.Gameplay.Door")

public:
    static constexpr const char* HingeName = "Hinge";
    /// Shots pass through objects with this tag.
    static constexpr const char* KickedTag = "WeaponInvisible";
    /// Game seconds of motion recorded after a kick.
    static constexpr float RecordTime = 5;
    /// A recording door strikes only while its squared speed (before the physics step in which
    /// it touches) is at least this.
    static constexpr float MinStrikeSqrSpeed = 1;
    /// Search factors of the kick radius.
    static constexpr float DrunkFactor = 0.867f;
    static constexpr float DrunkMinDrunkness = 0.1f;
    static constexpr float BehindFactor = 0.2f;
    static constexpr float SecondAttemptFactor = 2;

    // Authored.
    float PushForce = 40;
    Engine::ForceMode PushForceMode = Engine::ForceMode::Impulse;
    bool HasConstantDirection = false;
    Engine::Vector3 ConstantDirection{0, 0, 1};
    Engine::Ref<Engine::AudioSource> PushAudioSource;
    /// Kicking it finishes the level.
    bool IsFinalDoor = false;
    bool EnableSkyboxOnKick = false;
    /// The second leaf, kicked together with this one.
    Engine::Ref<Door> ConnectedDoor;
    std::vector<Engine::Ref<Enemy>> EnemiesToSetVisible;
    bool KeepParentCollisions = false;
    bool CustomIgnoreCollisionColliders = false;
    std::vector<Engine::Ref<Engine::Collider>> IgnoreCollisionColliders;
    /// Where the environment lays what it places at this door (the grass field's height).
    Engine::Ref<Engine::Transform> CustomAnchor;
    /// The kick switches the surroundings to KickNewPreset.
    bool ChangeEnvPresetOnKick = false;
    std::shared_ptr<Presentation::EnvPreset> KickNewPreset;
    /// Mass of the body a door without one gets.
    float LeafMass = 10;
    float LeafAngularDrag = 1;
    /// Opening limit of the joint a door without one gets, degrees either way.
    float HingeLimit = 95;

    bool IsDoorToOutside() const { return IsFinalDoor || EnableSkyboxOnKick; }
    /// Kicked since the map was set up.
    bool IsKicked() const { return kicked; }
    /// The leaf's body, or null for a door without colliders.
    Engine::Rigidbody* LeafBody() const;
    /// The motion being recorded, or null.
    const DoorBakedMotion* Write() const { return write ? &*write : nullptr; }
    /// The motion being replayed, or null.
    const DoorBakedMotion* Read() const { return read ? &*read : nullptr; }
    float HitTime() const { return hitTime; }
    bool ReadEnemyKilled() const { return readEnemyKilled; }

    /// The door a kick opens: by the baked motion's guid during playback, else the first closed
    /// door in reach of the foot (a wider reach on the second attempt); null when none.
    static Door* GetKickDoor(const IKick& kick, bool secondAttempt);
    /// Kicks the door GetKickDoor finds; whether there was one.
    static bool ResolveKick(const IKick& kick);
    /// The replay frame for `t` seconds after the kick, scanning `frames` from `prevIndex`
    /// (moved on to the nearest frame); null at the end of the list.
    static const DoorBakedMotion::DoorBakedFrame* GetReadFrame(const std::vector<DoorBakedMotion::DoorBakedFrame>& frames,
                                                              float t, int& prevIndex);

    void OnKickHit(const IKick& kick, bool fromConnectedDoor);
    /// Announces a kick of this door without kicking it.
    void InvokeFakeKickEvent();

    void Setup(Maps::MapLoadMode loadMode) override;
    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    static float SearchFactor(const IKick& kick, const Door& door, bool secondAttempt);
    static Door* FindInReach(const IKick& kick, bool secondAttempt);
    void EnsureLeafPhysics();
    void MakeHingeJoint(Engine::Vector3 pushDirection);
    std::vector<Engine::Collider*> LeafColliders() const;
    void IgnoreCollisions(const std::vector<Engine::Collider*>& others);
    void SetPlayerCollisionsIgnored(const Player& player, bool ignored);
    void Push(const IKick& kick);
    void RecordFrame(float t);
    void ReplayFrame(float t);
    void ReplayKill(float t);
    void RecordKill(const Engine::Collision& collision, Enemy& enemy);

    std::optional<DoorBakedMotion> write;
    std::optional<DoorBakedMotion> read;
    float hitTime = 0;
    bool readEnemyKilled = false;
    int readPrevFrameIndex = 0;
    bool kicked = false;
    float sqrSpeedBeforeStep = 0;  // of the leaf, sampled every frame while recording
    Engine::Ref<Engine::CharacterJoint> hingeJoint;  // made by a kick
};

}  // namespace Classes::Impl::Gameplay
