/*
 * Chooses a mask by name or, for a bomber, by chance, and puts it on an enemy by re-posing the
 * body parts it affects. Choose returns a pointer into the caller's vector, so it holds only until
 * that vector is resized.
 */
#include "gameplay/EnemyMask.h"

#include "engine/GameObject.h"
#include "engine/Random.h"

namespace Classes::Impl::Gameplay {

std::string EnemyMaskInfo::Name() const { return Mask ? Mask->Name() : std::string(); }

void EnemyMaskInfo::Wear() {
    if (Mask) Mask->SetActive(true);
    for (BodyPartReposition& r : BPRepos) {
        Engine::Transform* part = r.BodyPart.Get();
        Engine::Transform* pose = r.NewTransform.Get();
        if (!part || !pose) continue;
        // Once both share a parent, their local scales are measured in the same space and can be
        // copied across.
        pose->SetParent(part->parent(), true);
        part->SetPositionAndRotation(pose->position(), pose->rotation());
        part->SetLocalScale(pose->localScale());
    }
}

EnemyMaskInfo* EnemyMaskInfo::Choose(std::vector<EnemyMaskInfo>& masks, const std::string& name, bool showsBombs) {
    if (showsBombs) {
        std::vector<EnemyMaskInfo*> explosive;
        for (EnemyMaskInfo& m : masks)
            if (m.IsExplosiveMask) explosive.push_back(&m);
        // The index stays valid because the upper bound is exclusive: three explosive masks give
        // 0, 1 or 2.
        if (!explosive.empty()) return explosive[Engine::Random::Range(0, static_cast<int>(explosive.size()))];
    }
    for (EnemyMaskInfo& m : masks)
        if (m.Mask && m.Name() == name) return &m;
    return nullptr;
}

std::vector<std::string> EnemyMaskInfo::Names(const std::vector<EnemyMaskInfo>& masks) {
    std::vector<std::string> names{NoMask};
    for (const EnemyMaskInfo& m : masks) names.push_back(m.Name());
    return names;
}

}  // namespace Classes::Impl::Gameplay
