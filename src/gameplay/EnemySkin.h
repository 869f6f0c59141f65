#pragma once
// Another body for an enemy or hostage: the root of a skin template with the skeleton (its
// meshes, ragdoll bodies and colliders ride the bones) and every per-body anchor the enemy logic
// needs. ReskinEnemy, called on a fresh copy, moves the body onto the enemy and hands the
// anchors over; what is left of the copy is destroyed.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "gameplay/EnemyBodyPart.h"

namespace Engine {
class Avatar;
class Canvas;
class CanvasGroup;
class Collider;
class FeedbackPlayer;
class MeshRenderer;
class Rigidbody;
class RuntimeAnimatorController;
class VirtualCamera;
}  // namespace Engine

namespace Classes::Impl::UI {
class UIHealthBar;
}

namespace Classes::Impl::Gameplay {

class Enemy;

class EnemySkin final : public Engine::Component {
    RAILSHOT_TYPE(EnemySkin, "Classes.Impl.Gameplay.EnemySkin")

public:
    /// A hostage's extra renderers go under a child of this name.
    static constexpr const char* HostageRenderersName = "Renderers";

    std::shared_ptr<Engine::Avatar> Avatar;
    std::vector<EnemyBodyPart> BodyParts;
    Engine::Ref<Engine::GameObject> Pistol;
    /// Looks of which the body mesh takes one at random (inactive in the template; may be empty).
    std::vector<Engine::Ref<Engine::MeshRenderer>> RandomMeshes;
    Engine::Ref<Engine::Transform> RoonBone;
    /// The body's main mesh; it rides the skeleton when it lies below RoonBone.
    Engine::Ref<Engine::MeshRenderer> Renderer;
    std::vector<Engine::Ref<Engine::GameObject>> ExtraRenderers;
    Engine::Ref<Engine::VirtualCamera> KillCamera;
    Engine::Ref<Engine::GameObject> KillShotFX;
    Engine::Ref<Engine::FeedbackPlayer> KillShotFeedbacks;
    Engine::Ref<Engine::GameObject> KillBullet;
    Engine::Ref<Engine::Rigidbody> ExplosionHitRigidbody;
    Engine::Ref<Engine::Transform> HitShitAnchor;
    Engine::Ref<Engine::Collider> HeadshotCollider;
    Engine::Ref<Engine::Transform> HeadshotHeadBone;
    Engine::Ref<Engine::Transform> HeadshotFXAnchor;
    std::vector<Engine::Ref<Engine::GameObject>> BurnTargets;
    Engine::Ref<Engine::Canvas> DangerIndicatorOverlay;
    Engine::Ref<Engine::CanvasGroup> DangerIndicatorCG;
    Engine::Ref<UI::UIHealthBar> Healthbar;
    std::vector<Engine::Ref<Engine::GameObject>> ExplosiveActiveObjects;
    std::shared_ptr<Engine::RuntimeAnimatorController> MaleHostageOverrideController;
    bool CustomHighlight = false;
    float CustomHighlightOutline = 4;
    Engine::Color CustomHighlightColor{1, 1, 1, 1};
    float CustomHighlightGlow = 0.3f;

    /// Re-dresses `enemy` with this body; this object is gone afterwards.
    void ReskinEnemy(Enemy& enemy);

    void Visit(Engine::FieldVisitor& v) override;

private:
    void MoveBody(Enemy& enemy);
    void PickRandomMesh();
    void HandOver(Enemy& enemy);
    void ApplyHighlight(Enemy& enemy) const;
};

}  // namespace Classes::Impl::Gameplay
