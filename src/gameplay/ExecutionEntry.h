#pragma once
// The point of a run where an execution starts: the run uses it, and the player executes its
// enemy with its execution data. Two frames after set-up the enemy is frozen in its first pose.
#include <memory>

#include "engine/Object.h"
#include "gameplay/Usable.h"

namespace Classes::Impl::Gameplay {

class Enemy;
class ExecutionData;

class ExecutionEntry final : public Usable {
    RAILSHOT_TYPE(ExecutionEntry, "Classes.Impl.Gameplay.ExecutionEntry")

public:
    Engine::Ref<Gameplay::Enemy> Enemy;
    std::shared_ptr<Gameplay::ExecutionData> ExecutionData;
    /// Shows the tapping hint on the tap target.
    bool ShouldShowTapIndicator = true;
    /// Gives the player its stored weapon when the execution ends.
    bool ShowWeaponOnFinish = true;

    /// The enemy and both clips are there; otherwise one error line at set-up, and a use does nothing.
    bool IsComplete() const;

    void Use(Engine::GameObject* user) override;
    void Setup(Maps::MapLoadMode loadMode) override;
    void Visit(Engine::FieldVisitor& v) override;

private:
    void PrepareEnemy();
};

}  // namespace Classes::Impl::Gameplay
