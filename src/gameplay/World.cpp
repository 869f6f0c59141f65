#include "gameplay/World.h"

#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/Instantiate.h"
#include "engine/Runtime.h"
#include "engine/render/Light.h"
#include "gameplay/Events.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponSkinData.h"
#include "gameplay/maps/Map.h"
#include "gameplay/maps/MapSessionObject.h"

namespace Classes::Impl::Gameplay {

using Maps::Map;

void World::Visit(Engine::FieldVisitor& v) {
    v("WeaponTemplates", WeaponTemplates);
    v("DefaultWeaponLightTemplate", DefaultWeaponLightTemplate);
    v("WeaponLight", WeaponLight);
}

void World::SetupLightForWeaponSkin(const WeaponSkinData* skin) {
    Engine::Light* target = WeaponLight.Get();
    if (!target) return;
    const Engine::Light* source = DefaultWeaponLightTemplate.Get();
    if (skin && skin->CustomLightTemplate && skin->CustomLightTemplate->Root())
        if (const auto* own = skin->CustomLightTemplate->Root()->GetComponent<Engine::Light>()) source = own;
    if (!source) return;
    target->LightColor = source->LightColor;
    target->Intensity = source->Intensity;
    target->transform().SetRotation(source->transform().rotation());
}

void World::Awake() { PrepareWeaponAnimations(Weapon::StoredWeaponType()); }

void World::PrepareWeaponAnimations(WeaponType type) const {
    // The clips of the weapon the player will hold load with the world, not inside a level's load.
    Weapon* weapon = GetWeaponTemplate(type);
    if (!weapon) return;
    std::vector<Engine::Animator*> animators;
    weapon->gameObject().GetComponentsInChildren(animators, true);
    for (const Engine::Animator* animator : animators)
        if (animator->Controller)
            if (const Engine::AnimatorController* machine = animator->Controller->StateMachine()) machine->Prepare();
}

Map* World::LoadedMap() const { return loadedMap.Get(); }

Map* World::LoadedMapTemplate() const { return loadedMapTemplate.Get(); }

Weapon* World::GetWeaponTemplate(WeaponType type) const {
    for (auto& w : WeaponTemplates)
        if (w && w->Type == type) return w.Get();
    return nullptr;
}

void World::LoadMapFromTemplate(Map* templateMap, Maps::MapSource source, int mapLevelNumber) {
    if (!templateMap) return;
    isLoadingMap = true;
    loadMapName = templateMap->gameObject().Name();
    loadedMapTemplate = templateMap;

    Events::OnMapWillLoad(Maps::MapLoadMode::Instantiated);
    // What the old level put into the world ends with it, marked objects that listen no more
    // (switched off, or marked while inactive) included.
    Maps::MapSessionObject::DestroyAll();

    if (Map* old = loadedMap.Get()) {
        Events::OnOldMapWillDestroy(old);
        old->NotifyWillDestroy();
        // Switched off now so nothing of the old map acts on the new one's events; freed at
        // the end of the frame.
        old->gameObject().SetActive(false);
        Engine::Destroy(&old->gameObject());
    }

    const Engine::GameObject& source_ = templateMap->gameObject();
    Engine::GameObject* copy = Engine::Instantiate(source_);
    std::string name = copy->Name();
    if (auto at = name.find("(Clone)"); at != std::string::npos) name.erase(at, 7);
    copy->SetName(name);
    copy->SetActive(true);  // the copy's components wake here, before any set-up
    copy->transform().SetPositionAndRotation(source_.transform().position(), source_.transform().rotation());
    loadedMap = copy->GetComponent<Map>();

    if (Map* map = loadedMap.Get()) map->Setup(Maps::MapLoadMode::Instantiated, mapLevelNumber, templateMap, source);

    isLoadingMap = false;
    Events::OnMapWasLoaded();
    // The old level, the templates let go and the load's buffers are freed by the end of this
    // frame; that memory goes back to the system rather than staying resident.
    Engine::Runtime::Current().ReturnFreedMemoryAtEndOfFrame();
}

}  // namespace Classes::Impl::Gameplay
