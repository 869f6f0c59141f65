#include "gameplay/Enemy.h"

#include <algorithm>

#include "engine/GameObject.h"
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
}

void Enemy::Awake() { AllInstances().push_back(this); }

void Enemy::OnDestroy() { std::erase(AllInstances(), this); }

const std::vector<Enemy*>& Enemy::Instances() { return AllInstances(); }

void Enemy::StartAction() {
    if (!gameObject().activeInHierarchy() || isActionStarted) return;
    isActionStarted = true;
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
