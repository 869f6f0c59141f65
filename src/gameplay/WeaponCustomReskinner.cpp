/*
 * Building blocks for skins that swap a weapon's model: finding parts by name, loading a template,
 * mounting a copy of it, collecting renderer objects to hide, and taking a copy away again.
 * Nothing is remembered between calls. Mount and DestroyPart are linked only by the name given to
 * the copy, which FindPart looks up, so both must be passed the same string.
 */
#include "gameplay/WeaponCustomReskinner.h"

#include <deque>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "gameplay/GameLayers.h"
#include "gameplay/Weapon.h"

namespace Classes::Impl::Gameplay {

Engine::GameObject* WeaponCustomReskinner::FindPart(Engine::GameObject& root, std::string_view name) {
    std::deque<Engine::GameObject*> queue{&root};
    while (!queue.empty()) {
        Engine::GameObject* object = queue.front();
        queue.pop_front();
        if (object->Name() == name) return object;
        for (const auto& child : object->Children()) queue.push_back(child.get());
    }
    return nullptr;
}

std::shared_ptr<Engine::Prefab> WeaponCustomReskinner::LoadModel(std::string_view path) {
    Engine::Resources& resources = Engine::Runtime::Current().GetResources();
    if (!resources.Exists(path)) {
        Engine::Log::Error("WeaponSkinner: skin model \"{}\" is missing; the weapon keeps its own model", path);
        return nullptr;
    }
    return resources.LoadPrefab(path);  // a broken file is reported by the loader
}

// Only `root` itself is asked for a Weapon, so callers must pass the object that carries it; a
// weapon further up or down does not count.
int WeaponCustomReskinner::MountedLayer(const Engine::GameObject& root) {
    return root.GetComponent<Weapon>() ? GameLayers::Player : root.Layer();
}

void WeaponCustomReskinner::SetLayerRecursively(Engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (const auto& child : object.Children()) SetLayerRecursively(*child, layer);
}

Engine::GameObject& WeaponCustomReskinner::Mount(Engine::GameObject& root, const Engine::GameObject& model,
                                                 Engine::GameObject& parent, const std::string& cloneName) {
    Engine::GameObject& clone = *Engine::Instantiate(model, &parent.transform());
    clone.SetName(cloneName);
    SetLayerRecursively(clone, MountedLayer(root));
    // The template's local values are written after the parenting, so the copy sits relative to
    // `parent` as the template was authored, whatever the cloning did to them.
    const Engine::Transform& own = model.transform();
    clone.transform().SetLocalScale(own.localScale());
    clone.transform().SetLocalPositionAndRotation(own.localPosition(), own.localRotation());
    // A template saved switched off would otherwise give an invisible copy.
    clone.SetActive(true);
    return clone;
}

void WeaponCustomReskinner::SetActive(const std::vector<Engine::GameObject*>& objects, bool active) {
    for (Engine::GameObject* object : objects) object->SetActive(active);
}

void WeaponCustomReskinner::DestroyPart(Engine::GameObject& root, std::string_view name) {
    Engine::GameObject* part = FindPart(root, name);
    // The search starts at `root`, so a root bearing the name would be the match; this keeps the
    // whole weapon from being destroyed.
    if (!part || part == &root) return;
    part->SetActive(false);
    // A revert and a new mount can happen within one WeaponSkinner::ApplySkin call, while this
    // object still hangs in the hierarchy. With its old name it could be found in place of the new
    // copy.
    part->SetName("");
    Engine::Destroy(part);
}

std::vector<Engine::GameObject*> WeaponCustomReskinner::RendererObjects(Engine::GameObject& object) {
    std::vector<Engine::GameObject*> out;
    object.ForEachInHierarchy(
        [&](Engine::GameObject& o) {
            if (o.GetComponent<Engine::MeshRenderer>() || o.GetComponent<Engine::SkinnedMeshRenderer>()) out.push_back(&o);
        },
        true);
    return out;
}

}  // namespace Classes::Impl::Gameplay
