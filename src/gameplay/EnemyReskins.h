#pragma once
// The enemy looks of the shop: which skin template each look dresses the enemies in. The look
// of the selected enemy item comes ahead of an enemy's own reskin and of the map's.
#include <memory>

#include "core/CVarDeclarations.h"
#include "core/SingletonBehaviour.h"

namespace Engine {
class Prefab;
}

namespace Classes::Impl::Gameplay {

class EnemyReskins final : public Core::SingletonBehaviour<EnemyReskins> {
    RAILSHOT_TYPE(EnemyReskins, "Classes.Impl.Gameplay.EnemyReskins")

public:
    enum class EnemySkinOverride { Default = 0, Zombies = 1, HotDogOnly = 2, Pigs = 3, PinkSolder = 4, Suite = 5 };

    /// The look last selected in the shop (or set in the console). Informational: the reskin
    /// decision reads the stored selection through GetSkinOverride.
    EnemySkinOverride SkinOverride = EnemySkinOverride::Default;
    std::shared_ptr<Engine::Prefab> HotDog;
    std::shared_ptr<Engine::Prefab> Zombies;
    std::shared_ptr<Engine::Prefab> Pigs;
    std::shared_ptr<Engine::Prefab> PinkSolder;
    std::shared_ptr<Engine::Prefab> Suite;

    /// The skin template of the selected enemy look, or null for the default look.
    std::shared_ptr<Engine::Prefab> GetSkinOverride() const;
    /// The skin template of a look, or null (Default, or a look without a template).
    std::shared_ptr<Engine::Prefab> GetSkinTemplate(EnemySkinOverride value) const;

    static void DeclareTuning(Core::CVarDeclarations<EnemyReskins>& d) {
        d.Variable("SkinOverride", &EnemyReskins::SkinOverride);
    }
    void Visit(Engine::FieldVisitor& v) override;
};

}  // namespace Classes::Impl::Gameplay

RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::EnemyReskins::EnemySkinOverride, "Default", "Zombies", "HotDogOnly", "Pigs",
                    "PinkSolder", "Suite");
