#include "presentation/BloodEffect.h"

#include <vector>

#include <cmath>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "presentation/BloodFXReplacement.h"

namespace Classes::Impl::Presentation {

void BloodEffect::Visit(Engine::FieldVisitor& v) {
    v("DecalSize", DecalSize);
    v("DecalColor", DecalColor);
    v("DecalLift", DecalLift);
    v("DecalMaterial", DecalMaterial);
    v("CanBeReplaced", CanBeReplaced);
}

void BloodEffect::Setup(float height, bool alongForward) {
    groundHeight = height;
    hasGround = true;
    decalAlongForward = alongForward;
}

void BloodEffect::SetTimeScale(float scale) {
    std::vector<Engine::ParticleSystem*> systems;
    gameObject().GetComponentsInChildren(systems, true);
    for (Engine::ParticleSystem* p : systems) p->SimulationSpeed = scale;
}

void BloodEffect::DestroyAfter(float seconds) { lifetimeLeft = seconds; }

Engine::GameObject* BloodEffect::Decal() const { return decal.Get(); }

Engine::Vector3 BloodEffect::DecalPosition() const {
    const Engine::Vector3 origin = transform().position();
    Engine::Vector3 onFloor{origin.x, groundHeight + DecalLift, origin.z};
    if (!decalAlongForward) return onFloor;
    // The spray leaves along the effect's right axis; the pool lies where a ray halfway between
    // the spray and straight down meets the floor.
    Engine::Vector3 spray = transform().right();
    spray.y = 0;
    spray = Engine::Vec::Normalized(spray);
    const float height = std::max(0.0f, origin.y - groundHeight);
    return onFloor + spray * height;
}

void BloodEffect::Awake() {
    if (BloodFXReplacement::IsExist()) BloodFXReplacement::Instance()->ApplyTo(*this);
}

void BloodEffect::Start() {
    if (hasGround) PlaceDecal();
}

void BloodEffect::PlaceDecal() {
    Engine::Scene* scene = gameObject().GetScene();
    if (!scene) return;
    Engine::GameObject* pool = scene->CreateGameObject("BloodDecal");
    // The splat turned by an angle of its place (not a random draw, which would shift every
    // later pick of the run), so that pools do not line up.
    const Engine::Vector3 at = transform().position();
    const float turn = std::fmod(std::abs(at.x * 3719.0f + at.z * 9173.0f), 360.0f);
    const float yaw = Engine::Rotation::ToEuler(transform().rotation()).y + turn;
    pool->transform().SetPositionAndRotation(DecalPosition(), Engine::Rotation::Euler(0, yaw, 0));
    // The plane primitive is 10 units wide.
    pool->transform().SetLocalScale({DecalSize / 10.0f, 1, DecalSize / 10.0f});
    auto* renderer = pool->AddComponent<Engine::MeshRenderer>();
    renderer->Primitive = Engine::PrimitiveType::Plane;
    renderer->Tint = DecalColor;
    renderer->SharedMaterial = DecalMaterial;
    if (CanBeReplaced && BloodFXReplacement::IsExist())
        BloodFXReplacement::Instance()->ReplaceDecal(renderer->SharedMaterial, renderer->Tint, gameObject().InstanceId());
    decal = pool;
}

void BloodEffect::OnDestroy() {
    if (decal) Engine::Destroy(decal.Get());
}

void BloodEffect::Update() {
    if (lifetimeLeft < 0) return;
    lifetimeLeft -= Engine::Time::deltaTime();
    if (lifetimeLeft <= 0) {
        lifetimeLeft = -1;
        Engine::Destroy(&gameObject());
    }
}

}  // namespace Classes::Impl::Presentation
