#include "gameplay/Enemy.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "gameplay/Weapon.h"
#include "gameplay/Events.h"

namespace Classes::Impl::Gameplay {
namespace {
std::vector<Enemy*>& AllInstances() {
    static std::vector<Enemy*> instances;
    return instances;
}
Engine::Ref<Enemy>& LatestHostage() {
    static Engine::Ref<Enemy> latest;
    return latest;
}
}  // namespace

void Enemy::Visit(Engine::FieldVisitor& v) {
    MapObject::Visit(v);
    v("IsHostage", IsHostage);
    v("Health", Health);
    v("HeadshotCollider", HeadshotCollider);
}

void Enemy::Awake() {
    AllInstances().push_back(this);
    maxHealth = Health;
    currentHealth = static_cast<float>(Health);
}

bool Enemy::IsHead(const Engine::RaycastHit& hit) const {
    return HeadshotCollider && hit.collider.Get() == HeadshotCollider.Get();
}

bool Enemy::IsValidWeaponHit(const Engine::RaycastHit& hit, const std::vector<Engine::RaycastHit>& allHits,
                             const std::vector<IWeaponHitReceiver*>& receivedReceivers, int raycastNumber) {
    if (IsHostage && raycastNumber > 0) {
        Engine::Log::Info("hostage ignore fire raycastNumber > 0");
        return false;
    }
    if (!IsHead(hit) && std::any_of(allHits.begin(), allHits.end(), [this](const auto& h) { return IsHead(h); }))
        return false;
    // Whoever stands in front shields a hostage behind.
    const bool enemyHit = std::any_of(receivedReceivers.begin(), receivedReceivers.end(),
                                      [](IWeaponHitReceiver* r) { return dynamic_cast<Enemy*>(r) != nullptr; });
    return !(IsHostage && enemyHit);
}

bool Enemy::OnWeaponHit(Weapon& weapon, const Engine::RaycastHit& hit, bool& blockFutherHits, int raycastNumber) {
    blockFutherHits = false;
    if (IsHostage && raycastNumber > 0) return false;
    const float damage = weapon.FireDamage > 0 ? static_cast<float>(weapon.FireDamage) : InstantKillDamage;
    const bool wasAlive = !isDead;
    currentHealth = std::clamp(currentHealth - damage, 0.0f, static_cast<float>(maxHealth));
    if (!wasAlive) return false;
    if (Engine::Mathf::Approximately(currentHealth, 0)) {
        headshotKill = IsHead(hit);
        Die();
    }
    return true;
}

void Enemy::OnDestroy() { std::erase(AllInstances(), this); }

const std::vector<Enemy*>& Enemy::Instances() { return AllInstances(); }

void Enemy::StartAction() {
    if (!gameObject().activeInHierarchy() || isActionStarted) return;
    isActionStarted = true;
}

void Enemy::SetVisible() {
    isVisible = true;
    UpdateVisibility();
}

void Enemy::SetInvisible() {
    isVisible = false;
    UpdateVisibility();
}

void Enemy::UpdateVisibility() {
    const bool shown = isVisible || IsHostage;
    std::vector<Engine::MeshRenderer*> meshes;
    gameObject().GetComponentsInChildren(meshes, true);
    for (Engine::MeshRenderer* r : meshes) r->SetEnabled(shown);
    std::vector<Engine::SkinnedMeshRenderer*> skinned;
    gameObject().GetComponentsInChildren(skinned, true);
    for (Engine::SkinnedMeshRenderer* r : skinned) r->SetEnabled(shown);
}

void Enemy::Dance() {
    if (!isDead) isDancing = true;
}

void Enemy::EveryoneDance() {
    auto all = Instances();
    for (Enemy* e : all) e->Dance();
}

void Enemy::Die() {
    if (isDead) return;
    isDead = true;
    Events::OnEnemyKill(this);
}

void Enemy::PlayerKillCanceledDie() { Die(); }

void Enemy::DisableHostageCamera() { hostageCameraEnabled = false; }

Core::CrossSessionValue<bool>& Enemy::PlayerCanKillHostage() {
    static Core::CrossSessionValue<bool> value("PlayerCanKillHostage", false);
    return value;
}

Enemy* Enemy::LatestKilledHostange() { return LatestHostage().Get(); }

void Enemy::SetLatestKilledHostange(Enemy* hostage) { LatestHostage() = hostage; }

}  // namespace Classes::Impl::Gameplay
