#pragma once
// A fork in the route, offered by a branch trigger on the same object: the playback pauses
// while the character stands at StartPosition looking at LookTarget, and the player either
// keeps playing or (after a rewarded video) takes BranchAsset. A door on the branch route
// stands open from the start and swings shut when the branch is offered.
#include <memory>

#include "core/TweenData.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class Transform;
}

namespace Classes::Impl::Gameplay {

class Door;
class RecordAsset;

class Branch final : public Engine::Component {
    RAILSHOT_TYPE(Branch, "Classes.Impl.Gameplay.Branch")

public:
    /// The remote value that switches branches on ("true").
    static constexpr const char* SupportedKey = "ab_branch";

    // Authored.
    std::shared_ptr<RecordAsset> BranchAsset;
    Engine::Ref<Engine::Transform> LookTarget;
    /// The character's place while the branch is offered; the run gives its height.
    Engine::Ref<Engine::Transform> StartPosition;
    Engine::Ref<Door> BranchDoor;
    /// Degrees about the world vertical axis.
    float BranchDoorStartRotation = 120;
    Core::TweenData BranchDoorCloseTween;

    /// Always in the authoring tool; else when the remote value says so.
    static bool IsSupported();
    /// Swings the door back to its start rotation (real time).
    void CloseDoorIfNeeded();

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Quaternion doorStartRotation{1, 0, 0, 0};
};

}  // namespace Classes::Impl::Gameplay
