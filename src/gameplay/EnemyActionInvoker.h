#pragma once
// A usable that starts the actions of its enemies.
#include <vector>

#include "gameplay/Usable.h"

namespace Classes::Impl::Gameplay {

class Enemy;

class EnemyActionInvoker final : public Usable {
    RAILSHOT_TYPE(EnemyActionInvoker, "Classes.Impl.Gameplay.EnemyActionInvoker")

public:
    std::vector<Engine::Ref<Enemy>> Enemies;

    void Use(Engine::GameObject* user) override;
    void Visit(Engine::FieldVisitor& v) override;
};

}  // namespace Classes::Impl::Gameplay
