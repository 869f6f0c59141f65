#pragma once
// A face mask an enemy can wear: an object below the enemy, inactive until chosen, and the new
// poses some body parts take while it is worn.
#include <string>
#include <vector>

#include "engine/FieldVisitor.h"
#include "engine/Object.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

struct BodyPartReposition {
    Engine::Ref<Engine::Transform> BodyPart;
    /// The pose the part takes (moved under the part's parent first).
    Engine::Ref<Engine::Transform> NewTransform;

    void Visit(Engine::FieldVisitor& v) {
        v("BodyPart", BodyPart);
        v("NewTransform", NewTransform);
    }
};

struct EnemyMaskInfo {
    static constexpr const char* NoMask = "NONE";

    Engine::Ref<Engine::GameObject> Mask;
    std::vector<BodyPartReposition> BPRepos;
    bool IsExplosiveMask = false;

    /// The mask object's name (empty without one).
    std::string Name() const;
    /// Activates the mask and moves its body parts to their new poses.
    void Wear();

    /// The mask named `name` (none for "NONE" unless one is so named); a bomber that shows its
    /// bombs takes one of its explosive masks at random instead, if it has any.
    static EnemyMaskInfo* Choose(std::vector<EnemyMaskInfo>& masks, const std::string& name, bool showsBombs);
    /// "NONE" followed by every mask's name.
    static std::vector<std::string> Names(const std::vector<EnemyMaskInfo>& masks);

    void Visit(Engine::FieldVisitor& v) {
        v("Mask", Mask);
        v("BPRepos", BPRepos);
        v("IsExplosiveMask", IsExplosiveMask);
    }
};

}  // namespace Classes::Impl::Gameplay
