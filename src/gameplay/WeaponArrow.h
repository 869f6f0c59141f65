#pragma once
// The bolt a crossbow leaves in what it hits. A static bolt is parented to the hit body and
// stays there; an active bolt (an enemy's killing bolt) is joined to the hit body, flies on
// along its own axis dragging the body, and nails itself into the first collider of
// `PinToLayerMask` that is not part of an enemy (nor the body it drags). A pinned bolt whose wall moves vanishes.
#include <optional>

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "gameplay/GameLayers.h"

namespace Engine {
class Collider;
class FixedJoint;
class Rigidbody;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

enum class WeaponArrowMode { Static = 0, Active = 1 };

class WeaponArrow final : public Engine::Component {
    RAILSHOT_TYPE(WeaponArrow, "Classes.Impl.Gameplay.WeaponArrow")

public:
    /// The point of the bolt that sits on the hit point (its tip).
    Engine::Ref<Engine::Transform> AttachPoint;
    int PinToLayerMask = 1 << GameLayers::Buildings;
    /// Units per second of an active bolt.
    float Speed = 20;
    Engine::Ref<Engine::Transform> CheckStart;
    Engine::Ref<Engine::Transform> CheckEnd;
    float CheckRadius = 0.05f;

    /// How far a bolt goes on into the wall when it pins.
    static constexpr float PinDepth = 0.3f;

    /// Places the tip at `attachPos` pointing along `forward` and fastens the bolt to `body`.
    void AttachToRigidbody(Engine::Rigidbody& body, Engine::Vector3 attachPos, Engine::Vector3 forward,
                           WeaponArrowMode arrowMode, float arrowSpeedMlp);

    WeaponArrowMode Mode() const { return mode; }
    bool IsPinned() const { return isPinned; }
    Engine::Collider* PinnedCollider() const;

    void Visit(Engine::FieldVisitor& v) override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Rigidbody* Body() const;
    void SetColliderEnabled(bool enabled);
    void Fly(float deltaTime);
    Engine::Collider* FindWall() const;
    void Pin(Engine::Collider& wall);

    Engine::Ref<Engine::FixedJoint> joint;
    Engine::Ref<Engine::Rigidbody> joinedBody;
    WeaponArrowMode mode = WeaponArrowMode::Static;
    float speedMlp = 1;
    bool isPinned = false;
    Engine::Vector3 startForward{0, 0, 1};
    Engine::Ref<Engine::Collider> pinnedCollider;
    Engine::Vector3 pinnedColliderPosition{0, 0, 0};
};

}  // namespace Classes::Impl::Gameplay

RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::WeaponArrowMode, "Static", "Active");
