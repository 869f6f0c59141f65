/*
 * Turns a raycast hit into a temporary effect object attached to the surface. PlayImpactFX rejects
 * hits that get no effect, asks ChooseFX for a template, then places, parents and orients the copy
 * and sets its lifetime. ChooseFX runs IsSuitable on the filters in list order, so the order of
 * FXFilters is their priority. Nothing is remembered between shots.
 */
#include "presentation/BulletImpacts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/EffectLifetime.h"
#include "gameplay/Weapon.h"
#include "gameplay/maps/Map.h"

namespace Classes::Impl::Presentation {
namespace {
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A primitive goes by its enum name, a mesh file by its name without folder or extension:
// "meshes/Wall_01.fbx" gives "Wall_01".
std::string MeshName(const Engine::MeshRenderer& renderer) {
    if (renderer.Primitive != Engine::PrimitiveType::None) return std::string(Engine::EnumName(renderer.Primitive));
    return std::filesystem::path(renderer.MeshFile).stem().string();
}

// Unlike the mesh name this keeps the extension: "mats/Brick.mat" gives "Brick.mat", so a filter
// must spell it out too.
std::string MaterialName(const Engine::MeshRenderer& renderer) {
    const std::shared_ptr<Engine::Material> material = renderer.GetMaterial();
    return material ? std::filesystem::path(material->Path()).filename().string() : std::string();
}

bool HasMesh(const Engine::MeshRenderer& renderer) {
    return renderer.Primitive != Engine::PrimitiveType::None || !renderer.MeshFile.empty();
}
}  // namespace

void BulletImpacts::ImpactFXFilter::Visit(Engine::FieldVisitor& v) {
    v("FXTemplate", FXTemplate);
    v("LayerMask", LayerMask);
    v("FilterMeshName", FilterMeshName);
    v("MeshNameStartsWith", MeshNameStartsWith);
    v("FilterMaterialName", FilterMaterialName);
    v("MaterialName", MaterialName);
    v("FilterWeaponType", FilterWeaponType);
    v("WeaponType", WeaponType);
}

bool BulletImpacts::ImpactFXFilter::IsSuitable(const Engine::Collider& collider,
                                               const Gameplay::Weapon& weapon) const {
    const auto* renderer = collider.gameObject().GetComponent<Engine::MeshRenderer>();
    // A collider whose own object has no renderer, or a renderer without a mesh, fails even when
    // every optional filter is off.
    if (!renderer || !HasMesh(*renderer)) return false;
    // Each layer is one bit: layer 3 tests 1 << 3 = 8. The default mask ~0 has all bits set and
    // accepts every layer.
    if ((LayerMask & (1 << collider.gameObject().Layer())) == 0) return false;
    // rfind with position 0 can match only at the start, so this is a prefix test: "wall_01" with
    // "wall" gives 0 and passes. An empty prefix accepts any mesh.
    if (FilterMeshName && Lower(MeshName(*renderer)).rfind(Lower(MeshNameStartsWith), 0) != 0) return false;
    // The qualifier is needed because the field MaterialName hides the free function of that name.
    // The whole name has to match here, not just a prefix.
    if (FilterMaterialName && Lower(Presentation::MaterialName(*renderer)) != Lower(MaterialName)) return false;
    return !FilterWeaponType || weapon.Type == WeaponType;
}

void BulletImpacts::Visit(Engine::FieldVisitor& v) {
    v("FXFilters", FXFilters);
    v("DefaultFX", DefaultFX);
}

Engine::GameObject* BulletImpacts::ChooseFX(const Engine::Collider& collider, const Gameplay::Weapon& weapon) const {
    const Gameplay::Maps::Map* map = Gameplay::Maps::Map::Loaded();
    Engine::GameObject* chosen = map && map->CustomDefaultBulletImpactFX ? map->CustomDefaultBulletImpactFX.Get() : DefaultFX.Get();
    // There is no early exit: if filters 0 and 2 both suit, 2 is returned. General filters
    // therefore belong before specific ones.
    for (const ImpactFXFilter& filter : FXFilters)
        if (filter.FXTemplate && filter.IsSuitable(collider, weapon)) chosen = filter.FXTemplate.Get();
    return chosen;
}

Engine::GameObject* BulletImpacts::PlayImpactFX(const Engine::RaycastHit& hit, const Gameplay::Weapon& weapon) {
    Engine::Collider* collider = hit.collider.Get();
    if (!collider || collider->gameObject().CompareTag(NoImpactTag)) return nullptr;
    Engine::GameObject* fxTemplate = ChooseFX(*collider, weapon);
    // Reached when neither default is set and no filter with a template suits.
    if (!fxTemplate) return nullptr;
    const Engine::Quaternion rotation = Engine::Rotation::LookRotation(hit.normal);
    Engine::GameObject* effect = Engine::Instantiate(*fxTemplate, hit.point, rotation);
    // Parenting makes the effect follow the object it hit; the true keeps the world position and
    // rotation just given to it.
    effect->transform().SetParent(&collider->transform(), true);
    if (Engine::Transform* arrow = effect->transform().Find(ArrowChild)) {
        const Engine::Transform* muzzle = weapon.FireMuzzleAnchor.Get();
        const Engine::Vector3 along = muzzle ? hit.point - muzzle->position() : Engine::Vector3{0, 0, 0};
        // A shot vector of almost zero length has no direction to look along. In that case, or
        // without a muzzle anchor, the arrow keeps the rotation it got from the effect.
        if (muzzle && Engine::Vec::Magnitude(along) >= 0.00001f)
            arrow->SetRotation(Engine::Rotation::LookRotation(along));
    }
    Gameplay::EffectLifetime::DestroyAfter(*effect, weapon.IsBurstFire ? BurstFireLifetime : DefaultLifetime);
    return effect;
}

}  // namespace Classes::Impl::Presentation
