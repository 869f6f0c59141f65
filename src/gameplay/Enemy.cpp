#include "gameplay/Enemy.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/FeedbackPlayer.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/Events.h"
#include "gameplay/EnemyKick.h"
#include "gameplay/Game.h"
#include "gameplay/KickResolver.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/Weapon.h"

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
    VisitBehaviour(v);
}

void Enemy::Awake() {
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

void Enemy::OnDestroy() {
    std::erase(AllInstances(), this);
    Engine::Runtime::Current().Tweens().Kill(this);
    Core::GameScheduler::Cancel(actionDealyedStart);
    DestroyDetachedObjects();
}

const std::vector<Enemy*>& Enemy::Instances() { return AllInstances(); }



void Enemy::Die() {
    if (isDead) return;
    isDead = true;
    Events::OnEnemyKill(this);
}

void Enemy::PlayerKillCanceledDie() {
    HideKillShot();
    Die();
}

void Enemy::DisableHostageCamera() { hostageCameraEnabled = false; }

Core::CrossSessionValue<bool>& Enemy::PlayerCanKillHostage() {
    static Core::CrossSessionValue<bool> value("PlayerCanKillHostage", false);
    return value;
}

Enemy* Enemy::LatestKilledHostange() { return LatestHostage().Get(); }

void Enemy::SetLatestKilledHostange(Enemy* hostage) { LatestHostage() = hostage; }

// ---- behaviour: fields and lifecycle --------------------------------------------------------------

void Enemy::VisitBehaviour(Engine::FieldVisitor& v) {
    v("ActionTrigger", ActionTrigger);
    v("SeePlayerLayerMask", SeePlayerLayerMask);
    v("ActionDelay", ActionDelay);
    v("ActionDelayRealtime", ActionDelayRealtime);
    v("IsExplosiveAction", IsExplosiveAction);
    v("ExplosiveSpeedMlp", ExplosiveSpeedMlp);
    v("ExplosiveLookAheadDistance", ExplosiveLookAheadDistance);
    v("ExplosiveShowBombs", ExplosiveShowBombs);
    v("BodyRotationSpeed", BodyRotationSpeed);
    v("CanRotate", CanRotate);
    v("KickRadius", KickRadius);
    v("Mirrorred", Mirrorred);
    v("CustomTargetMoveDistance", CustomTargetMoveDistance);
    v("AnimatorSpeed", AnimatorSpeed);
    v("DisableRootMotion", DisableRootMotion);
    v("IdleState", IdleState);
    v("Pistol", Pistol);
    v("Mode", Mode);
    v("KillAimDuration", KillAimDuration);
    v("KillAimDurationMlp", KillAimDurationMlp);
    v("KillCamera", KillCamera);
    v("KillAnimatorTrigger", KillAnimatorTrigger);
    v("KillShotDelay", KillShotDelay);
    v("KillShotFX", KillShotFX);
    v("KillShotFeedbacks", KillShotFeedbacks);
    v("KillBullet", KillBullet);
    v("KillBulletTime", KillBulletTime);
    v("KillBulletSpeedBased", KillBulletSpeedBased);
    v("KillBulletRotation", KillBulletRotation);
    v("KillBulletDelay", KillBulletDelay);
    v("ExplosiveKillDistance", ExplosiveKillDistance);
    v("ExplosionTemplate", ExplosionTemplate);
    v("ExplosionAnchor", ExplosionAnchor);
    v("ExplosionActiveObjects", ExplosionActiveObjects);
    v("StartInvisible", StartInvisible);
    v("SlowMoCulling", SlowMoCulling);
    v("HighlightSmooth", HighlightSmooth);
    v("DangerShowRemainingTime", DangerShowRemainingTime);
    v("DangerWorldAnchor", DangerWorldAnchor);
    v("DangerIndicatorOverlay", DangerIndicatorOverlay);
    v("DangerIndicatorCG", DangerIndicatorCG);
    v("DangerIndicatorShowSmooth", DangerIndicatorShowSmooth);
    v("DangerIndicatorShowScale", DangerIndicatorShowScale);
    v("DangerIndicatorHealthbarOffset", DangerIndicatorHealthbarOffset);
    v("DangerIndicatorPistolSprite", DangerIndicatorPistolSprite);
    v("DangerIndicatorExplosiveSprite", DangerIndicatorExplosiveSprite);
    v("DangerIndicatorExplosiveStartDistance", DangerIndicatorExplosiveStartDistance);
    v("ShouldShowTapHelper", ShouldShowTapHelper);
    v("TapHelperShowDelay", TapHelperShowDelay);
    v("TapHelperShowSmooth", TapHelperShowSmooth);
    v("TapHelperCanvas", TapHelperCanvas);
}

void Enemy::OnEnable() {
    if (std::find(AllInstances().begin(), AllInstances().end(), this) == AllInstances().end())
        AllInstances().push_back(this);
}

void Enemy::OnDisable() { std::erase(AllInstances(), this); }

void Enemy::Start() {
    killShot.Prepare(*this);
    PreparePistol();
    PlayIdle();
    outline.Prepare(*this);
}

void Enemy::Setup(Maps::MapLoadMode) {
    CollectRenderers();
    if (StartInvisible)
        SetInvisible();
    else
        SetVisible();
    CollectSlowMoNumbers();
}

void Enemy::Update() {
    UpdatePistol();
    UpdateRotation();
    CheckSeePlayer();
    dangerIndicator.Update(*this);
    outline.Update(*this);
    UpdateVisibility();
    tapHelper.Update(*this);
    UpdateBomberExplosion();
}

bool Enemy::InvokeMethod(std::string_view method) {
    // Events of the enemy's own kick animation; its end changes nothing.
    if (method == "OnKickHit") {
        EnemyKick kick(*this);
        KickResolver::ResolveKick(kick);
        return true;
    }
    return method == "OnKickCompleted";
}

void Enemy::DestroyDetachedObjects() {
    if (Engine::GameObject* pistol = Pistol.Get(); pistol && !pistol->transform().parent()) Engine::Destroy(pistol);
    killShot.DestroyDetached(*this);
}

// ---- behaviour: animation ---------------------------------------------------------------------

Engine::Animator* Enemy::GetAnimator() const {
    if (Engine::Animator* own = gameObject().GetComponent<Engine::Animator>()) return own;
    return gameObject().GetComponentInChildren<Engine::Animator>(true);
}

void Enemy::PreparePistol() {
    Engine::GameObject* pistol = Pistol.Get();
    if (!pistol) return;
    pistolParent = pistol->transform().parent();
    pistolLocalPosition = pistol->transform().localPosition();
    pistolLocalRotation = pistol->transform().localRotation();
    if (auto* body = pistol->GetComponent<Engine::Rigidbody>()) body->SetIsKinematic(true);
}

void Enemy::PlayIdle() {
    // The controller's state carries a trailing space.
    if (IdleState == "Standing") IdleState = "Standing ";
    Engine::Animator* animator = GetAnimator();
    if (!animator) return;
    currentAnimatorState.reset();
    animator->Rebind();
    animator->Speed = AnimatorSpeed;
    if (!IdleState.empty()) animator->Play(IdleState);
    animator->SetBool("IsMirrored", Mirrorred);
}

void Enemy::OnEnemyStateEnter(const EnemyAnimatorState& state) {
    currentAnimatorState = state.State;
    currentAnimationStateEnterTime = Engine::Time::realtimeSinceStartup();
}

void Enemy::OnAnimatorMove(Engine::Animator& animator) {
    if (DisableRootMotion) return;
    animator.ApplyBuiltinRootMotion();
}

void Enemy::UpdatePistol() {
    Engine::GameObject* pistol = Pistol.Get();
    if (!pistol) return;
    const bool shown = currentAnimatorState && currentAnimatorState->PistolVisible;
    if (pistol->activeSelf() != shown) pistol->SetActive(shown);
}

void Enemy::UpdateRotation() {
    if (Mode != EnemyMode::Standard || isDead || !currentAnimatorState || !currentAnimatorState->LookAtPlayer) return;
    if (!CanRotate || !Player::IsExist()) return;
    const Player& player = *Player::Instance();
    Engine::Vector3 target = player.transform().position();
    if (IsExplosiveAction) target += player.transform().forward() * ExplosiveLookAheadDistance;
    Engine::Vector3 from = transform().position();
    from.y = target.y;
    const Engine::Vector3 direction = target - from;
    if (Engine::Vec::SqrMagnitude(direction) <= 0) return;
    const float speed = currentAnimatorState->CustomBodyRotationSpeed > 0 ? currentAnimatorState->CustomBodyRotationSpeed
                                                                          : BodyRotationSpeed;
    transform().SetRotation(Engine::Rotation::RotateTowards(
        transform().rotation(), Engine::Rotation::LookRotation(direction), speed * Engine::Time::deltaTime()));
}

// ---- behaviour: the action ------------------------------------------------------------------------

namespace {
/// The player plays back a run and the run is playing.
bool IsPlaybackPlaying(const Player& player) {
    if (player.ControllerType != PlayerControllerType::Playback) return false;
    const PlayerPlaybackController* playback = player.PlaybackController();
    return playback && playback->IsPlaying();
}

bool IsGameState(GameState state) { return Game::IsExist() && Game::Instance()->State() == state; }
}  // namespace

bool Enemy::IsPlayerDeathStarted() const { return Player::IsExist() && Player::Instance()->IsDeathStarted(); }

void Enemy::CheckSeePlayer() {
    if (isActionStarted || ActionTrigger != EnemyActionTrigger::SawPlayer || !isVisible) return;
    if (!Player::IsExist() || IsGameState(GameState::BeforePlay)) return;
    const Player& player = *Player::Instance();
    if (player.ControllerType == PlayerControllerType::Playback && !IsPlaybackPlaying(player)) return;
    if (SeesPlayer()) StartAction();
}

bool Enemy::SeesPlayer() const {
    static constexpr float SightRadius = 0.05f;
    const Engine::VirtualCamera* camera = Player::Instance()->VirtualCamera.Get();
    if (!camera) return false;
    const Engine::Animator* animator = GetAnimator();
    const Engine::Transform* head = animator ? animator->GetBoneTransform(Engine::HumanBodyBones::Head) : nullptr;
    const Engine::Vector3 eye = head ? head->position() : transform().position();
    const Engine::Vector3 toCamera = camera->transform().position() - eye;
    Engine::RaycastHit hit;
    return !Engine::Physics::SphereCast(eye, SightRadius, toCamera, hit, Engine::Vec::Magnitude(toCamera),
                                        SeePlayerLayerMask, Engine::QueryTriggerInteraction::Ignore);
}

void Enemy::StartAction() {
    if (!gameObject().activeInHierarchy() || isActionStarted) return;
    if (StartInvisible) SetVisible();
    isActionStarted = true;
    Engine::Ref<Enemy> self(this);
    actionDealyedStart = Core::GameScheduler::Schedule(
        ActionDelay,
        [self] {
            if (Enemy* e = self.Get()) e->StartActionAnimation();
        },
        ActionDelayRealtime);
}

void Enemy::StartActionAnimation() {
    if (Engine::Animator* animator = GetAnimator()) {
        animator->SetTrigger(IsExplosiveAction ? "ExplosiveAction" : "Action");
        if (IsExplosiveAction) animator->SetFloat("ExplosiveSpeedMlp", ExplosiveSpeedMlp);
    }
    if (IsExplosiveAction && ExplosiveShowBombs)
        for (const auto& bomb : ExplosionActiveObjects)
            if (Engine::GameObject* b = bomb.Get()) b->SetActive(true);
    actionDealyedStart.reset();
    isActionAnimationStarted = true;
}

// ---- behaviour: aiming and the kill shot ------------------------------------------------------------

bool Enemy::IsPlayerAtGunPoint() const {
    if (!KillCamera || !KillBullet || isDead || !isActionStarted) return false;
    if (!Slowmotion::IsExist() || !Slowmotion::Instance()->IsInSlowmo()) return false;
    if (!currentAnimatorState || !currentAnimatorState->CanShoot || currentAnimatorState->IsExplosiveState) return false;
    return Player::IsExist() && IsPlaybackPlaying(*Player::Instance());
}

float Enemy::TimeBeforeCanKillPlayer() const {
    if (!IsPlayerAtGunPoint()) return -1;
    return KillAimDuration * KillAimDurationMlp -
           (Engine::Time::realtimeSinceStartup() - currentAnimationStateEnterTime);
}

bool Enemy::CanKillPlayer() const {
    if (Mode != EnemyMode::Standard || IsHostage || !IsPlayerAtGunPoint() || !IsGameState(GameState::Playing))
        return false;
    return Engine::Time::realtimeSinceStartup() - currentAnimationStateEnterTime >= KillAimDuration * KillAimDurationMlp;
}

void Enemy::KillPlayer() { killShot.KillPlayer(*this); }

// ---- behaviour: the bomber --------------------------------------------------------------------------

void Enemy::UpdateBomberExplosion() {
    if (isDead || IsHostage || isExploded || !currentAnimatorState || !currentAnimatorState->IsExplosiveState) return;
    if (!Player::IsExist()) return;
    Player& player = *Player::Instance();
    if (Engine::Vec::Distance(transform().position(), player.transform().position()) >= ExplosiveKillDistance) return;
    if (!ExplosiveShowBombs) {
        gameObject().SetActive(false);
        return;
    }
    // Exploding once: the explosion itself ends the bomber.
    isExploded = true;
    if (Engine::GameObject* explosion = ExplosionTemplate.Get()) {
        const Engine::Transform& at = ExplosionAnchor ? *ExplosionAnchor : transform();
        Engine::Instantiate(*explosion, at.position(), at.rotation())->SetActive(true);
    }
    const PlayerPlaybackController* playback = player.PlaybackController();
    if (!playback || !playback->IsPaused()) player.Die(this);
}

// ---- behaviour: visibility, culling and dance -------------------------------------------------------

void Enemy::CollectRenderers() {
    renderersCollected = true;
    renderers.clear();
    skinnedRenderers.clear();
    std::vector<Engine::MeshRenderer*> meshes;
    gameObject().GetComponentsInChildren(meshes, true);
    for (Engine::MeshRenderer* r : meshes) renderers.emplace_back(r);
    std::vector<Engine::SkinnedMeshRenderer*> skinned;
    gameObject().GetComponentsInChildren(skinned, true);
    for (Engine::SkinnedMeshRenderer* r : skinned) skinnedRenderers.emplace_back(r);
}

void Enemy::CollectSlowMoNumbers() {
    mySlowMoNumbers.clear();
    if (guid.empty() || !Player::IsExist()) return;
    const Player& player = *Player::Instance();
    const PlayerPlaybackController* playback = player.PlaybackController();
    if (player.ControllerType != PlayerControllerType::Playback || !playback || !playback->RecordAsset) return;
    int number = 0;
    for (const RecordEvent& e : playback->RecordAsset->Timeline.Events) {
        if (e.Type != RecordEventType::SlowMotionIn) continue;
        ++number;
        if (e.Payload().find(guid) != std::string::npos) mySlowMoNumbers.push_back(number);
    }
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
    if (!renderersCollected) CollectRenderers();
    const bool shown = (isVisible || IsHostage) && !IsCulled();
    for (const auto& r : renderers)
        if (Engine::MeshRenderer* m = r.Get()) m->SetEnabled(shown);
    for (const auto& r : skinnedRenderers)
        if (Engine::SkinnedMeshRenderer* m = r.Get()) m->SetEnabled(shown);
}

bool Enemy::IsCulled() const {
    if (!IsHostage && (!SlowMoCulling || mySlowMoNumbers.empty())) return false;
    if (isDead || isActionStarted || IsPlayerDeathStarted() || IsGameState(GameState::Failed)) return false;
    // A hostage follows its captor; without one it is never culled.
    if (IsHostage) return false;
    const bool inSlowmo = Slowmotion::IsExist() && Slowmotion::Instance()->IsInSlowmo();
    const int current = Slowmotion::IsExist() ? Slowmotion::Instance()->SlowMoNumber() : 0;
    const int wanted = inSlowmo ? current : current + 1;
    return std::find(mySlowMoNumbers.begin(), mySlowMoNumbers.end(), wanted) == mySlowMoNumbers.end();
}

Engine::Bounds Enemy::GetBounds() const {
    std::vector<Engine::SkinnedMeshRenderer*> skinned;
    gameObject().GetComponentsInChildren(skinned, true);
    bool any = false;
    Engine::Vector3 lo{0, 0, 0}, hi{0, 0, 0};
    for (const Engine::SkinnedMeshRenderer* r : skinned) {
        const Engine::Bounds b = r->WorldBounds();
        lo = any ? glm::min(lo, b.Min()) : b.Min();
        hi = any ? glm::max(hi, b.Max()) : b.Max();
        any = true;
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Enemy::Dance() {
    if (Engine::GameObject* pistol = Pistol.Get()) pistol->SetActive(false);
    if (Engine::Animator* animator = GetAnimator()) animator->SetTrigger("Dance");
    isDancing = true;
}

void Enemy::EveryoneDance() {
    const std::vector<Enemy*> all = Instances();
    for (Enemy* e : all)
        if (!e->isDead && !e->IsHostage && e->isActionStarted) e->Dance();
}

}  // namespace Classes::Impl::Gameplay
