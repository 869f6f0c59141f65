/*
 * Points the particle systems under this object at another object's mesh. Spawn copies a template,
 * moves the copy to the target's layer, fits it and only then activates it.
 */
#include "presentation/MeshFireEffect.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Classes::Impl::Presentation {

bool MeshFireEffect::Fit(Engine::GameObject& object) {
    auto* skinned = object.GetComponent<Engine::SkinnedMeshRenderer>();
    // The plain renderer is looked up only without a skinned one, so at most one of the two
    // pointers is set.
    auto* rigid = skinned ? nullptr : object.GetComponent<Engine::MeshRenderer>();
    if (!skinned && !rigid) return false;
    std::vector<Engine::ParticleSystem*> systems;
    gameObject().GetComponentsInChildren(systems, true);
    for (Engine::ParticleSystem* system : systems) {
        if (skinned)
            system->SetShapeMesh(skinned);
        else
            system->SetShapeMesh(rigid);
    }
    target = &object;
    return true;
}

MeshFireEffect* MeshFireEffect::Spawn(const Engine::GameObject& templateRoot, Engine::GameObject& target,
                                      Engine::Transform& parent) {
    // Checked before the copy is made, with the same test Fit uses, so a refusal leaves no stray
    // object behind and Fit's result needs no check below.
    const bool hasMesh = target.GetComponent<Engine::SkinnedMeshRenderer>() || target.GetComponent<Engine::MeshRenderer>();
    if (!templateRoot.GetComponent<MeshFireEffect>() || !hasMesh) return nullptr;
    Engine::GameObject* copy = Engine::Instantiate(templateRoot, &parent);
    const int layer = target.Layer();
    copy->ForEachInHierarchy([layer](Engine::GameObject& o) { o.SetLayer(layer); });
    auto* effect = copy->GetComponent<MeshFireEffect>();
    effect->Fit(target);
    copy->SetActive(true);
    return effect;
}

}  // namespace Classes::Impl::Presentation
