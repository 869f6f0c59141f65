/*
 * Runs one enemy or hostage through a level: it idles, starts its action on seeing the player,
 * aims or charges, takes damage and dies. Awake rolls health and may swap the body, Start prepares
 * ragdoll, pistol and idle animation, Setup refreshes health and visibility for a map, and Update
 * drives the per-frame steps. Shots, doors, kicks, blasts, burning and executions end in
 * DieInternal, which sets isDead and raises the death events. The animator reports its state
 * through OnEnemyStateEnter, and pistol, turning, aiming and the bomber's blast read that state.
 * Delayed work holds a Ref and checks it when it fires, because the enemy may be gone by then.
 */
#include "gameplay/Enemy.h"

#include <algorithm>
#include <cctype>

#include "core/CrossSession.h"
#include "engine/Clock.h"
#include "engine/FeedbackPlayer.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/PerRuntime.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/Door.h"
#include "gameplay/EnemyHealthManager.h"
#include "gameplay/EnemyKick.h"
#include "gameplay/EnemyRagdoll.h"
#include "gameplay/EnemyReskins.h"
#include "gameplay/EnemySkin.h"
#include "gameplay/Events.h"
#include "gameplay/ExecutionData.h"
#include "gameplay/ExecutionEntry.h"
#include "gameplay/Explosion.h"
#include "gameplay/maps/Map.h"
#include "gameplay/InteractiveObject.h"
#include "gameplay/Game.h"
#include "gameplay/HostageCameraMotion.h"
#include "gameplay/IKick.h"
#include "gameplay/KickResolver.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/Usable.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponArrow.h"
#include "gameplay/maps/MapSessionObject.h"
#include "presentation/BloodEffect.h"
#include "presentation/DamageNumber.h"
#include "presentation/HeadshotIndicatorColors.h"
#include "presentation/Performance.h"
#include "services/Robo.h"
#include "ui/UIHealthBar.h"
#include "ui/shop/HostageShopItem.h"
#include "ui/shop/UIShop.h"

namespace Classes::Impl::Gameplay {
namespace {
// The enemies of the current runtime and the hostage it saw killed last.
constinit const Engine::PerRuntime<std::vector<Enemy*>> instances{};
// Held as a Ref rather than a pointer, so a hostage destroyed after its death reads as null
// instead of dangling.
constinit const Engine::PerRuntime<Engine::Ref<Enemy>> latestHostage{};
std::vector<Enemy*>& AllInstances() { return instances.Get(); }
Engine::Ref<Enemy>& LatestHostage() { return latestHostage.Get(); }
}  // namespace

// The base class goes first, then the three groups. The strings reach the visitor exactly as
// spelt, so renaming one changes the name under which that field is seen.
void Enemy::Visit(Engine::FieldVisitor& v) {
    MapObject::Visit(v);
    v("IsHostage", IsHostage);
    v("HeadshotCollider", HeadshotCollider);
    VisitDamage(v);
    VisitHostage(v);
    VisitBehaviour(v);
}

// Health comes first and does not depend on the look. The body is swapped here so that the later
// set-up in Start (ragdoll, pistol, animator rebind) already works on the new skeleton. Hostages
// take their look from the shop instead, in PrepareHostage.
void Enemy::Awake() {
    ResetHealth();
    DeactivateHostageBelowMinLevel();
    if (!IsHostage)
        if (std::shared_ptr<Engine::Prefab> skin = ChooseReskin()) PerformReskin(*skin);
}

// Undoes what would outlive the object: the event subscription, the entry in the instance list,
// tweens keyed to this enemy, the pending action start, and parts that were detached into the
// world. Erasing from the list is harmless when OnDisable has already done it.
void Enemy::OnDestroy() {
    if (hostageSubscribed) Events::SlowMotionWillOut.Remove(this, &Enemy::OnSlowMotionWillOut);
    std::erase(AllInstances(), this);
    Engine::Runtime::Current().Tweens().Kill(this);
    Core::GameScheduler::Cancel(actionDealyedStart);
    burning.Cancel();
    DestroyDetachedObjects();
}

// Returns the live list, which OnEnable and OnDisable change. Code that may switch enemies on or
// off while looping should copy it first, as EveryoneDance does.
const std::vector<Enemy*>& Enemy::Instances() { return AllInstances(); }




// One value shared by all enemies and false by default. While it is false, the death of a hostage
// starts the hostage camera from DieInternal.
Core::CrossSessionValue<bool>& Enemy::PlayerCanKillHostage() {
    static Core::CrossSessionValue<bool> value("PlayerCanKillHostage", false);
    return value;
}

// Null before the first hostage death in this runtime and again once that hostage has been
// destroyed.
Enemy* Enemy::LatestKilledHostange() { return LatestHostage().Get(); }

void Enemy::SetLatestKilledHostange(Enemy* hostage) { LatestHostage() = hostage; }

// ---- damage: fields and set-up --------------------------------------------------------------------

namespace {
// The walk has no early exit, so the test on found keeps the first match in hierarchy order. The
// root itself is excluded even if it bears the name; null means no match.
Engine::GameObject* FindDescendant(Engine::GameObject& root, std::string_view name) {
    Engine::GameObject* found = nullptr;
    root.ForEachInHierarchy([&](Engine::GameObject& o) {
        if (!found && &o != &root && o.Name() == name) found = &o;
    });
    return found;
}

// Finds "door" in "OpenDoor_Idle". The cast to unsigned char is needed because tolower has
// undefined behaviour for negative char values. An empty text gives false, even for an empty part.
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    auto it = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

// Drops the height, so distances are measured on the ground plane and pushes built from the result
// stay horizontal.
Engine::Vector3 Flattened(Engine::Vector3 v) { return {v.x, 0, v.z}; }

/// Where a weapon's shots leave from.
Engine::Vector3 MuzzlePosition(const Weapon& weapon) {
    // A weapon without a muzzle anchor counts as firing from its own origin, so callers get a
    // usable point either way.
    return weapon.FireMuzzleAnchor ? weapon.FireMuzzleAnchor->position() : weapon.transform().position();
}

// The source of a death may be a door, a kick, an explosion or null; the cast turns those into
// null and the answer into false.
bool ShootsArrows(const Engine::Object* source) {
    const auto* weapon = dynamic_cast<const Weapon*>(source);
    return weapon && weapon->IsShootingArrows();
}

/// The player's weapon's volume factor of blood-hit sounds.
float HitSoundVolumeFactor(bool isDeathHit) {
    // Takes the weapon the player holds now, not the one that caused the hit. Without a player or
    // a weapon the factor is 1, which leaves the volume unchanged.
    const Weapon* weapon = Player::IsExist() ? Player::Instance()->GetWeapon() : nullptr;
    if (!weapon) return 1;
    return isDeathHit ? weapon->FireFirstHitSoundVolumeMlp : weapon->FireNextHitsSoundVolumeMlp;
}

bool NoBlood() { return Presentation::Performance::IsOn(&Presentation::Performance::NoBlood); }

bool IsGamePlaying() { return Game::IsExist() && Game::Instance()->State() == GameState::Playing; }

void SetEffectTimeScale(Engine::GameObject& effect, float scale) {
    std::vector<Engine::ParticleSystem*> systems;
    effect.GetComponentsInChildren(systems, true);
    for (Engine::ParticleSystem* p : systems) p->SimulationSpeed = scale;
}
}  // namespace

void Enemy::VisitDamage(Engine::FieldVisitor& v) {
    v("HealthData", HealthData);
    v("WeaponHitForce", WeaponHitForce);
    v("DoorHitForce", DoorHitForce);
    v("KickHitForce", KickHitForce);
    v("KickMaxDistance", KickMaxDistance);
    v("ExplosionHitForce", ExplosionHitForce);
    v("ExplosionHitRigidbody", ExplosionHitRigidbody);
    v("HitForceGlobalMlp", HitForceGlobalMlp);
    v("HitForceMode", HitForceMode);
    v("HitFirstBloodTemplate", HitFirstBloodTemplate);
    v("HitAdditionalBloodTemplate", HitAdditionalBloodTemplate);
    v("HitBloodLifetime", HitBloodLifetime);
    v("HitBloodTimeScale", HitBloodTimeScale);
    v("HitBloodMaxInstances", HitBloodMaxInstances);
    v("HitBloodGroundMask", HitBloodGroundMask);
    v("HitBloodSounds", HitBloodSounds);
    v("HitBloodSource", HitBloodSource);
    v("RagdollInterpolation", RagdollInterpolation);
    v("ChangeLayerOnDeath", ChangeLayerOnDeath);
    v("HasCustomFirstBloodRotation", HasCustomFirstBloodRotation);
    v("CustomFirstBloodRotation", CustomFirstBloodRotation);
    v("HitShitAnchor", HitShitAnchor);
    v("HitShitBloodFXTemplate", HitShitBloodFXTemplate);
    v("HeadshotHeadBone", HeadshotHeadBone);
    v("HeadshotFXAnchor", HeadshotFXAnchor);
    v("HeadshotFXTemplate", HeadshotFXTemplate);
    v("HeadshotForceMlp", HeadshotForceMlp);
    v("HeadshotDisableObjects", HeadshotDisableObjects);
    v("DestroyAfterDeath", DestroyAfterDeath);
    v("DestroyDelay", DestroyDelay);
    v("DoorInvincible", DoorInvincible);
    v("HeadshotDN", HeadshotDN);
    v("DismemberBoneTypes", DismemberBoneTypes);
    v("Masks", Masks);
    v("CurrentMaskName", CurrentMaskName);
    v("BodyParts", BodyParts);
    v("BurnDamangePerSecond", BurnDamangePerSecond);
    v("BurnLifetime", BurnLifetime);
    v("BurnFXTemplate", BurnFXTemplate);
    v("BurnTargets", BurnTargets);
    v("Healthbar", Healthbar);
}

// Runs in Awake and again in Setup, so a map load rolls the amount anew and heals the enemy.
// Current health is a float because burning removes fractions of a point each frame.
void Enemy::ResetHealth() {
    maxHealth = EnemyHealthManager::Instance().GenerateHealthAmountForEnemy(*this);
    currentHealth = static_cast<float>(maxHealth);
}

// Remembers the values that hits will overwrite, so it has to run before the first hit. The
// ragdoll is switched off here, and it comes on again in DieInternal.
void Enemy::PrepareDamage() {
    SetRagdollEnabled(false, false);
    // Hit sounds scale this remembered volume instead of the current one, otherwise factors would
    // multiply up from hit to hit: a default of 0.8 with factor 0.5 gives 0.4 each time.
    if (Engine::AudioSource* source = HitBloodSource.Get()) defaultBloodVolume = source->Volume;
    // Taken while the head still has its full size; a headshot kill sets the scale of this bone to
    // zero.
    if (Engine::Transform* head = HeadshotHeadBone.Get()) headBoneDefaultScale = head->localScale();
    if (MaskInfo* mask = MaskInfo::Choose(Masks, CurrentMaskName, IsExplosiveAction && ExplosiveShowBombs)) {
        // The subtraction turns the pointer into an index, 2 for the third mask, so Choose has to
        // return an element of Masks itself and not a copy.
        currentMaskIndex = static_cast<int>(mask - Masks.data());
        mask->Wear();
    }
    for (EnemyBodyPart& part : BodyParts) part.Remember();
}

// An index that is negative or past the end of Masks gives null, meaning that no mask is worn. The
// pointer goes into Masks and holds only while that vector is not resized.
const Enemy::MaskInfo* Enemy::CurrentMaskInfo() const {
    return currentMaskIndex >= 0 && currentMaskIndex < static_cast<int>(Masks.size()) ? &Masks[currentMaskIndex] : nullptr;
}

// Looks the bones up on each call, so after a reskin the result comes from the new skeleton. Bone
// types the skeleton lacks are skipped, and without an animator the list is empty.
std::vector<Engine::Transform*> Enemy::DismemberBones() const {
    std::vector<Engine::Transform*> bones;
    const Engine::Animator* animator = GetAnimator();
    if (!animator) return bones;
    for (Engine::HumanBodyBones type : DismemberBoneTypes)
        if (Engine::Transform* bone = animator->GetBoneTransform(type)) bones.push_back(bone);
    return bones;
}

// Tries the assigned head bone, then the head of the humanoid skeleton, then the origin of the
// enemy, so there is a point for sight lines and damage numbers even on an incomplete body.
Engine::Vector3 Enemy::HeadPosition() const {
    if (const Engine::Transform* head = HeadshotHeadBone.Get()) return head->position();
    const Engine::Animator* animator = GetAnimator();
    if (const Engine::Transform* head = animator ? animator->GetBoneTransform(Engine::HumanBodyBones::Head) : nullptr)
        return head->position();
    return transform().position();
}

// ---- damage: shots ------------------------------------------------------------------------------------

bool Enemy::IsHead(const Engine::RaycastHit& hit) const {
    // Compares the exact collider, so an enemy without a HeadshotCollider cannot take a headshot.
    return HeadshotCollider && hit.collider.Get() == HeadshotCollider.Get();
}

// Counts the pistol object and its direct children. A collider nested deeper under the pistol is
// not recognised.
bool Enemy::IsPistolHit(const Engine::RaycastHit& hit) const {
    const Engine::GameObject* pistol = Pistol.Get();
    const Engine::Collider* collider = hit.collider.Get();
    if (!pistol || !collider) return false;
    const Engine::GameObject& object = collider->gameObject();
    return &object == pistol || object.Parent() == pistol;
}

// Falls back to the rigidbody attached to the collider when the hit names none. The null test has
// to come before the search: a part whose Body is gone also yields null and would match a hit
// without a body.
bool Enemy::IsBodyPartHit(const Engine::RaycastHit& hit) const {
    const Engine::Collider* collider = hit.collider.Get();
    const Engine::Rigidbody* body = hit.rigidbody ? hit.rigidbody.Get() : collider ? collider->attachedRigidbody() : nullptr;
    if (!body) return false;
    return std::any_of(BodyParts.begin(), BodyParts.end(), [body](const EnemyBodyPart& p) { return p.Body.Get() == body; });
}

// Decides whether this one hit among those of a shot should count. If a ray crosses chest and
// head, the chest hit is refused and the head hit accepted, so damage lands once and as a
// headshot. Hits on the pistol or on separate body parts are refused too.
bool Enemy::IsValidWeaponHit(const Engine::RaycastHit& hit, const std::vector<Engine::RaycastHit>& allHits,
                             const std::vector<IWeaponHitReceiver*>& receivedReceivers, int raycastNumber) {
    // Of a shot with several rays, just ray 0 can touch a hostage; rays 1, 2 and so on pass it by.
    if (IsHostage && raycastNumber > 0) {
        Engine::Log::Info("hostage ignore fire raycastNumber > 0");
        return false;
    }
    if (IsPistolHit(hit) || IsBodyPartHit(hit)) return false;
    // A shot through the head always counts as a headshot, whatever it touched first.
    if (!IsHead(hit) && std::any_of(allHits.begin(), allHits.end(), [this](const auto& h) { return IsHead(h); }))
        return false;
    // Whoever stands in front shields a hostage behind.
    const bool enemyHit = std::any_of(receivedReceivers.begin(), receivedReceivers.end(),
                                      [](IWeaponHitReceiver* r) { return dynamic_cast<Enemy*>(r) != nullptr; });
    // The cast matches any Enemy already hit, so another hostage standing in front shields this
    // one as well.
    return !(IsHostage && enemyHit);
}

// Applies one shot and returns true if it struck a living enemy through a rigidbody. A killing hit
// without a rigidbody still kills but returns false. Hits are never blocked from travelling on,
// since blockFutherHits is set to false and left so.
bool Enemy::OnWeaponHit(Weapon& weapon, const Engine::RaycastHit& hit, bool& blockFutherHits, int raycastNumber) {
    blockFutherHits = false;
    // Repeats the ray rule of IsValidWeaponHit, so it also holds for a caller that did not ask
    // that method first.
    if (IsHostage && raycastNumber > 0) return false;
    // An enemy that has not appeared yet takes no damage and shows no blood.
    if (!isVisible) return false;
    if (IsHostage && SDK::Robo::IsEnabled()) return false;
    // The same damage wherever the enemy is hit: a headshot changes only the push and effects.
    const float damage = weapon.FireDamage > 0 ? static_cast<float>(weapon.FireDamage) : InstantKillDamage;
    // Read before the damage is applied. killingHit needs it, so a shot into a corpse, whose
    // health is already 0, does not run the death a second time.
    const bool wasAlive = !isDead;
    // Clamping stops overkill at exactly 0, which the comparison below relies on. With 100 health
    // and 40 damage, the hits leave 60, 20 and 0, and the third one kills.
    currentHealth = std::clamp(currentHealth - damage, 0.0f, static_cast<float>(maxHealth));
    const bool killingHit = wasAlive && Engine::Mathf::Approximately(currentHealth, 0);
    // Comes before the return for the dead, so corpses still bleed when shot.
    PlayShotBlood(weapon, hit, killingHit);
    if (!wasAlive) return false;
    Engine::Rigidbody* body = hit.rigidbody.Get();
    if (killingHit) {
        // A killing hit without a body still kills (no push): health 0 must not leave the enemy alive.
        headshotKill = IsHead(hit);
        // The push runs from the muzzle towards the hit point. With a WeaponHitForce of 50, a
        // global factor of 2 and a headshot factor of 1.5, a body kill pushes with 100 and a
        // headshot kill with 150.
        const Engine::Vector3 push = Engine::Vec::Normalized(hit.point - MuzzlePosition(weapon)) * WeaponHitForce *
                                     HitForceGlobalMlp * (headshotKill ? HeadshotForceMlp : 1.0f);
        DieInternal(body, push, hit.point, &weapon, false);
        // Reads the headshotKill set above and returns at once after a body kill.
        PlayHeadshotEffects(&weapon);
        CutOffHitBone(hit);
    }
    // Without a rigidbody the hit ends here: it does not set the enemy on fire and is reported as
    // false, even if it killed.
    if (!body) return false;
    // A burning weapon sets what it kills on fire, and every live enemy it hits, but no live hostage.
    weapon.UpdateBurning();
    if (weapon.IsBurning() && (killingHit || !IsHostage)) StartBurning();
    return true;
}

void Enemy::PlayShotBlood(const Weapon& weapon, const Engine::RaycastHit& hit, bool isDeathHit) {
    const Engine::Vector3 muzzle = MuzzlePosition(weapon);
    // The hit point lifted to muzzle height, which makes the spray direction purely horizontal and
    // points it back at the shooter. A muzzle at (0, 1.5, 0) and a hit at (0, 1, 10) give level
    // (0, 1.5, 10) and direction (0, 0, -1).
    const Engine::Vector3 level{hit.point.x, muzzle.y, hit.point.z};
    // PlayBloodFX has already counted this effect when it returns, so the check below covers
    // effects 1 to 3. It returns null when no blood was made.
    Presentation::BloodEffect* blood =
        PlayBloodFX(hit.point, Engine::Vec::Normalized(muzzle - level), isDeathHit, nullptr, -1);
    // A burst sprays many effects: the first few keep the pool along the spray.
    if (blood && weapon.IsBurstFire && currentHitBloodInstances <= 3) blood->SetDecalAlongForward(true);
}

// Fixes a bolt to the body that was struck, or to the main ragdoll body if the collider has none.
// It flies on in the direction of the shot.
bool Enemy::InjectArrow(Weapon& weapon, WeaponArrow& arrow, const Engine::RaycastHit& hit) {
    const Engine::Collider* collider = hit.collider.Get();
    Engine::Rigidbody* body = collider && collider->attachedRigidbody() ? collider->attachedRigidbody()
                                                                         : ExplosionHitRigidbody.Get();
    if (!body) return false;  // nothing to hold it: the weapon drops the bolt
    // The first bolt to land after death is Active, and the flag makes later ones Static. Bolts in
    // a living enemy are Static and leave the flag alone.
    const WeaponArrowMode mode = isDead && !isActiveArrowInjected ? WeaponArrowMode::Active : WeaponArrowMode::Static;
    arrow.AttachToRigidbody(*body, hit.point, Engine::Vec::Normalized(hit.point - MuzzlePosition(weapon)), mode, 1);
    if (mode == WeaponArrowMode::Active) isActiveArrowInjected = true;
    return true;
}

// ---- damage: effects --------------------------------------------------------------------------------

Presentation::BloodEffect* Enemy::PlayBloodFX(Engine::Vector3 position, Engine::Vector3 direction, bool isDeathHit,
                                              const Engine::Prefab* customTemplate, float scaleMlp) {
    // Returning here also skips the hit sound, which is played at the end of this method.
    if (NoBlood() || currentHitBloodInstances > HitBloodMaxInstances) return nullptr;
    // Raised before the effect is made, so the checks further down, in SetupBlood and in
    // PlayShotBlood count the current effect: 1 stands for the first one. An effect without a
    // template is counted too.
    ++currentHitBloodInstances;
    const Engine::Prefab* source =
        customTemplate ? customTemplate : (isDeathHit ? HitFirstBloodTemplate : HitAdditionalBloodTemplate).get();
    if (!source || !source->Root()) return nullptr;
    Engine::GameObject* effect = &Maps::MapSessionObject::Mark(*Engine::Instantiate(*source->Root()));
    effect->transform().SetLocalScale(effect->transform().localScale() * scaleMlp);
    SetEffectTimeScale(*effect, HitBloodTimeScale);
    auto* blood = effect->GetComponent<Presentation::BloodEffect>();
    // May run before the effect is placed, because SetupBlood looks for the ground under the enemy
    // and not under the effect.
    if (blood) SetupBlood(*blood, true);
    // Turns the right axis of the effect onto the spray direction, so templates have to spray
    // along their local X axis.
    Engine::Quaternion rotation = Engine::Rotation::FromToRotation(Engine::Vec3::Right, direction);
    // The death effect, and any from the third on, get a random heading and keep pitch and roll,
    // so that repeated hits from one spot do not look alike.
    if (isDeathHit || currentHitBloodInstances >= 3) {
        Engine::Vector3 euler = Engine::Rotation::ToEuler(rotation);
        euler.y = static_cast<float>(Engine::Random::Range(0, 180));
        rotation = Engine::Rotation::Euler(euler);
    }
    // Comes last on purpose: for the death effect a custom rotation replaces both the shot
    // direction and the random heading.
    if (isDeathHit && HasCustomFirstBloodRotation) rotation = Engine::Rotation::Euler(CustomFirstBloodRotation);
    effect->transform().SetPositionAndRotation(position, rotation);
    // A BloodEffect ends itself after its lifetime. Any other effect gets a timer instead; the
    // false argument puts that timer on the scaled game clock.
    if (blood)
        blood->DestroyAfter(HitBloodLifetime);
    else
        Core::GameScheduler::Schedule(
            HitBloodLifetime, [ref = Engine::Ref<Engine::GameObject>(effect)] { Engine::Destroy(ref.Get()); }, false);
    PlayBloodSound(isDeathHit);
    return blood;
}

// Uses one audio source for all hits, so a new hit cuts off the sound of the one before. Without a
// source or clips it stays silent.
void Enemy::PlayBloodSound(bool isDeathHit) {
    Engine::AudioSource* source = HitBloodSource.Get();
    if (!source || HitBloodSounds.empty()) return;
    const float factor = HitSoundVolumeFactor(isDeathHit);
    source->Stop();
    // The upper bound has to be exclusive for this to stay in range: three clips give the indices
    // 0, 1 and 2.
    source->Clip = HitBloodSounds[Engine::Random::Range(0, static_cast<int>(HitBloodSounds.size()))];
    source->Volume = factor * defaultBloodVolume;
    source->Play();
}

// Passes the ground height below the enemy to the effect, together with a flag. With the
// optimisation on, the flag is true just while the count stands at 1, the enemy's first blood
// effect. If no ground is found, Setup is not called at all.
void Enemy::SetupBlood(Presentation::BloodEffect& blood, bool decalOptimisation) const {
    Engine::RaycastHit ground;
    // Starts half a unit above the origin, since a ray starting at the feet could begin in or
    // under the floor and miss it.
    if (Engine::Physics::Raycast(transform().position() + Engine::Vec3::Up * 0.5f, Engine::Vec3::Down, ground,
                                 Engine::Physics::Infinity, HitBloodGroundMask, Engine::QueryTriggerInteraction::Ignore))
        blood.Setup(ground.point.y, !decalOptimisation || currentHitBloodInstances == 1);
}

// Relies on headshotKill, so it must follow the line in OnWeaponHit that sets it. The damage
// number appears for each headshot kill; hiding the head depends on the weapon, and the blood
// burst on the settings and the template.
void Enemy::PlayHeadshotEffects(Engine::Object* source) {
    Engine::Transform* head = HeadshotHeadBone.Get();
    if (!headshotKill || !head) return;
    if (HeadshotDN && HeadshotDN->Root()) {
        // Stays empty when there is no colour source, and the number is then spawned without a
        // colour of its own.
        std::optional<Engine::Color> colour;
        if (Presentation::HeadshotIndicatorColors::IsExist())
            colour = Presentation::HeadshotIndicatorColors::Instance()->NextColor();
        Presentation::DamageNumber::Spawn(*HeadshotDN->Root(), head->position(), {}, colour);
    }
    // An arrow stays in the head instead.
    if (!ShootsArrows(source)) {
        // Zero scale collapses the head bone and everything parented to it, while the bone itself
        // stays in place for the ragdoll. The listed objects and the worn mask are switched off
        // separately.
        head->SetLocalScale(Engine::Vec3::Zero);
        for (const auto& object : HeadshotDisableObjects)
            if (Engine::GameObject* o = object.Get()) o->SetActive(false);
        if (const MaskInfo* mask = CurrentMaskInfo(); mask && mask->Mask) mask->Mask->SetActive(false);
    }
    const Engine::Transform* anchor = HeadshotFXAnchor.Get();
    if (!NoBlood() && anchor && HeadshotFXTemplate && HeadshotFXTemplate->Root()) {
        Engine::GameObject& fx = Maps::MapSessionObject::Mark(
            *Engine::Instantiate(*HeadshotFXTemplate->Root(), anchor->position(), anchor->rotation()));
        if (auto* blood = fx.GetComponent<Presentation::BloodEffect>()) SetupBlood(*blood, true);
    }
}

// Walks from the struck collider up towards the enemy and cuts at the nearest bone listed for
// dismembering. If a hand is hit and just the lower arm is listed, the arm goes from the elbow
// down. A hit with no listed bone above it cuts nothing, and the enemy's own transform is never
// cut.
void Enemy::CutOffHitBone(const Engine::RaycastHit& hit) {
    Engine::Collider* collider = hit.collider.Get();
    const std::vector<Engine::Transform*> bones = DismemberBones();
    if (!collider || bones.empty()) return;
    for (Engine::Transform* t = &collider->transform(); t && t != &transform(); t = t->parent()) {
        if (std::find(bones.begin(), bones.end(), t) == bones.end()) continue;
        t->SetLocalScale(Engine::Vec3::Zero);
        // The colliders under the cut bone go as well, otherwise later shots would still strike a
        // limb that can no longer be seen.
        std::vector<Engine::Collider*> cut;
        t->gameObject().GetComponentsInChildren(cut, true);
        for (Engine::Collider* c : cut) Engine::Destroy(c);
        return;
    }
}

// The chance comes from the current animator state: a LaunchShitProbability of 0.3 plays the
// effect in about three deaths out of ten. Before the animator has reported a state, nothing
// plays.
void Enemy::PlayComicDeathEffect() {
    const EnemyAnimatorState::Settings* state = CurrentAnimatorState();
    const Engine::Transform* anchor = HitShitAnchor.Get();
    if (!state || !anchor || !HitShitBloodFXTemplate || !HitShitBloodFXTemplate->Root()) return;
    if (Engine::Random::Value() > state->LaunchShitProbability) return;
    Engine::GameObject& fx = Maps::MapSessionObject::Mark(*Engine::Instantiate(
        *HitShitBloodFXTemplate->Root(), anchor->position(), Engine::Rotation::LookRotation(anchor->forward())));
    if (auto* blood = fx.GetComponent<Presentation::BloodEffect>()) SetupBlood(*blood, true);
}

// ---- damage: death ----------------------------------------------------------------------------------

void Enemy::SetRagdollEnabled(bool on, bool zeroVelocity) {
    EnemyRagdoll::SetEnabled(gameObject(), GetAnimator(), {Pistol.Get(), RagdollInterpolation, Mode == EnemyMode::Chase},
                             on, zeroVelocity);
}

// The common end of all the ways to die in this class. It does not test isDead itself, so callers
// must do that, or the events would be raised twice. With keepAnimator the ragdoll stays off and
// no push is applied, which lets an execution animation play on.
void Enemy::DieInternal(Engine::Rigidbody* body, Engine::Vector3 push, Engine::Vector3 pushPoint, Engine::Object* source,
                        bool keepAnimator) {
    hitSource = source;
    // Empty when there was no body, as after an execution.
    killedBodyPart = body ? body->gameObject().Name() : std::string();
    if (!keepAnimator) {
        // The ragdoll has to come on before the push, because a body that is still kinematic
        // ignores forces.
        SetRagdollEnabled(true, false);
        if (body) body->AddForceAtPosition(push, pushPoint, HitForceMode);
    }
    // Set ahead of everything below. The blast of a bomber may reach the bomber itself, and
    // OnExplosion then returns at this flag instead of starting a second death.
    isDead = true;
    deadTime = Engine::Time::realtimeSinceStartup();
    DropPistol();
    DismemberBodyParts();
    // Moves the body off the Enemy layer, so queries masked to that layer, such as the search in
    // FindHostageCaptor, no longer find it.
    if (ChangeLayerOnDeath) EnemyRagdoll::MoveLayer(gameObject(), GameLayers::Enemy, GameLayers::EnemyDead);
    PlayComicDeathEffect();
    if (Usable* usable = Usable::Around(gameObject())) usable->OnUserDead(&gameObject());
    // Applies just while killing hostages is not allowed; otherwise a dead hostage gets no camera.
    if (IsHostage && !PlayerCanKillHostage().Value()) StartHostageCamera();
    if (IsExplosiveAction && ExplosiveShowBombs) {
        // The bombs worn on the body vanish as the explosion takes their place.
        for (const auto& bomb : ExplosionActiveObjects)
            if (Engine::GameObject* b = bomb.Get()) b->SetActive(false);
        SpawnBomberExplosion();
    }
    if (DestroyAfterDeath && !IsHostage) HideLater();
    // Listeners of this enemy are told before the global ones, and both run after the state,
    // ragdoll and pistol have been dealt with.
    OnDeath.Raise(this);
    Events::OnEnemyKill(this);
}

// Switches the body off rather than destroying it. The game state is checked when the timer fires,
// so a body whose time comes after play has ended stays visible. The delay runs on the game clock
// and stretches in slow motion.
void Enemy::HideLater() {
    Engine::Ref<Engine::GameObject> self(&gameObject());
    hideAfterDeath = Core::GameScheduler::Schedule(
        DestroyDelay,
        [self] {
            if (Engine::GameObject* o = self.Get(); o && IsGamePlaying()) o->SetActive(false);
        },
        false);
}

// A pistol with a rigidbody falls as a physics object, any other is just detached. It no longer
// belongs to the enemy's hierarchy afterwards, which is why DestroyDetachedObjects has to look for
// it.
void Enemy::DropPistol() {
    Engine::GameObject* pistol = Pistol.Get();
    if (!pistol) return;
    if (auto* body = pistol->GetComponent<Engine::Rigidbody>())
        EnemyRagdoll::DropIntoWorld(*body);
    else
        Maps::MapSessionObject::DetachIntoWorld(*pistol);
}

// Each part is asked separately, so one death may take off several parts or none.
void Enemy::DismemberBodyParts() {
    for (EnemyBodyPart& part : BodyParts)
        if (part.DrawDismember()) part.Dismember();
}

// Matches the exact object that carries the part's rigidbody, not its children. An object that
// belongs to no part is ignored.
void Enemy::DismemberBodyPart(const Engine::GameObject& object) {
    for (EnemyBodyPart& part : BodyParts)
        if (part.Body && &part.Body->gameObject() == &object) {
            part.Dismember();
            return;
        }
}

void Enemy::ResetBodyParts(bool zeroVelocity) {
    for (EnemyBodyPart& part : BodyParts) part.Reset(zeroVelocity);
}

// Works for a living enemy once the action animation has begun, not already at StartAction, which
// may wait out a delay first.
void Enemy::UpdateBodyParts() {
    if (isDead || !isActionAnimationStarted || !Player::IsExist()) return;
    const Engine::VirtualCamera* camera = Player::Instance()->VirtualCamera.Get();
    if (!camera) return;
    const Engine::Vector3 from = camera->transform().position();
    // The turn is 360 degrees per second, so a frame of 1/60 second allows 6 degrees and the speed
    // does not depend on the frame rate.
    for (EnemyBodyPart& part : BodyParts)
        if (part.LookAtPlayer) part.TurnAwayFrom(from, 360.0f * Engine::Time::deltaTime());
}

// A value of zero or less means there is no burn damage this frame. Health may drop below 0 here
// without harm, since the test is for 0 or less and Die ignores an enemy that is already dead.
void Enemy::UpdateBurning() {
    const float damage = burning.FrameDamage(*this);
    if (damage <= 0) return;
    currentHealth -= damage;
    if (currentHealth <= 0) Die();
}

// Enemies on the default health tier get no bar, and neither do hostages.
bool Enemy::CanShowHealthbar() const {
    return Healthbar && !IsHostage && !EnemyHealthManager::Instance().IsDefaultTierHealth(*this);
}

// The bar shows during slow motion, for an enemy whose action has started and who is to be killed
// in that slow motion. It hides as soon as the player's death begins.
void Enemy::UpdateHealthbar() {
    UI::UIHealthBar* bar = Healthbar.Get();
    if (!bar) return;
    const Slowmotion* slowmo = Slowmotion::IsExist() ? Slowmotion::Instance() : nullptr;
    const bool active = CanShowHealthbar() && isActionStarted && !IsPlayerDeathStarted() && slowmo &&
                        slowmo->IsInSlowmo() && slowmo->ShouldKillEnemyInSlowmo(*this);
    // Compared first, so SetActive is called on a change and not in every frame.
    if (bar->gameObject().activeSelf() != active) bar->gameObject().SetActive(active);
    if (!active || bar->Alpha() <= 0 || !Player::IsExist()) return;
    const Engine::VirtualCamera* camera = Player::Instance()->VirtualCamera.Get();
    if (!camera) return;
    // A world-space canvas reads from the side its forward axis points away from.
    const Engine::Vector3 fromCamera = bar->transform().position() - camera->transform().position();
    // A camera exactly at the bar gives a zero vector, which has no direction to look along; the
    // bar then keeps its rotation.
    if (Engine::Vec::SqrMagnitude(fromCamera) > 0)
        bar->transform().SetRotation(Engine::Rotation::LookRotation(fromCamera));
}

// Kills without a push and names the enemy itself as the source. A second call does nothing, so
// UpdateBurning can call it freely.
void Enemy::Die() {
    if (isDead) return;
    DieInternal(ExplosionHitRigidbody.Get(), Engine::Vec3::Zero, transform().position(), this, false);
}

// The kill shot is hidden even if the enemy is already dead, hence the order of the first two
// lines. The player is recorded as the source.
void Enemy::PlayerKillCanceledDie() {
    HideKillShot();
    if (isDead) return;
    DieInternal(ExplosionHitRigidbody.Get(), Engine::Vec3::Zero, transform().position(),
                Player::IsExist() ? Player::Instance() : nullptr, false);
}

// Passes no body and keeps the animator, so the execution animation goes on instead of collapsing
// into a ragdoll.
void Enemy::DieFromExecution() {
    if (isDead) return;
    DieInternal(nullptr, Engine::Vec3::Zero, transform().position(), Player::IsExist() ? Player::Instance() : nullptr,
                true);
}

// True if any execution entry under the map, active or not, names this enemy. ChooseReskin asks it
// so that such an enemy keeps its own body.
bool Enemy::CheckExecutionEntiries() const {
    // The enemy's own map: while a map is being copied in, the loaded one is still the old map.
    const Maps::Map* map = gameObject().GetComponentInParent<Maps::Map>();
    if (!map) map = Maps::Map::Loaded();
    if (!map) return false;
    std::vector<ExecutionEntry*> entries;
    map->gameObject().GetComponentsInChildren(entries, true);
    return std::any_of(entries.begin(), entries.end(), [this](const ExecutionEntry* e) { return e->Enemy.Get() == this; });
}

// Swaps the execution clip into the animator and holds its opening pose until StartExecution.
// Without an animator or data, the enemy is just marked and given the sword.
void Enemy::PrepareForExecution(std::shared_ptr<ExecutionData> data) {
    isGoingToBeExecuted = true;
    executionData = std::move(data);
    if (Engine::Animator* animator = GetAnimator(); animator && executionData) {
        // A new override controller wraps the current one, so the shared controller asset is not
        // changed for other enemies.
        auto swapped = std::make_shared<Engine::AnimatorOverrideController>(animator->Controller);
        Engine::AnimationClipOverride clip;
        clip.Slot = ExecutionEnemyClipSlot;
        clip.ClipAsset = executionData->EnemyAnimation;
        swapped->Overrides.push_back(std::move(clip));
        animator->SetController(swapped);
        animator->Play(ExecutionState, 0, 0);
        // Advances a fraction of a second so that the new pose is applied to the bones. This must
        // come before the speed is set to 0, since a stopped animator would not move into the
        // pose.
        animator->Advance(0.02f);
        animator->Speed = 0;
    }
    if (Engine::GameObject* sword = ExecutionSword.Get()) sword->SetActive(true);
}

// Starts the clip again from 0, undoing the small advance of the preparation. It does nothing
// unless PrepareForExecution has stored data.
void Enemy::StartExecution() {
    Engine::Animator* animator = GetAnimator();
    if (!animator || !executionData) return;
    animator->Speed = executionData->Speed;
    animator->Play(ExecutionState, 0, 0);
}

// ---- damage: doors and kicks ------------------------------------------------------------------------

void Enemy::DieFromImpact(Engine::Rigidbody* body, Engine::Vector3 push, Engine::Vector3 bloodDirection,
                          Engine::Object* source) {
    // Blood comes from the main ragdoll body, even if the push goes to another one. When neither
    // exists, both use the enemy's origin, and the death still takes place.
    const Engine::Rigidbody* bloodBody = ExplosionHitRigidbody ? ExplosionHitRigidbody.Get() : body;
    PlayBloodFX(bloodBody ? bloodBody->transform().position() : transform().position(), bloodDirection, true, nullptr, -1);
    DieInternal(body, push, body ? body->transform().position() : transform().position(), source, false);
}

// Turns the enemy's forward direction by a random angle about the vertical, so the blood flies
// level whenever the enemy stands upright.
Engine::Vector3 Enemy::DoorBloodDirection() const {
    const float turn = static_cast<float>(Engine::Random::Range(0, 180));
    return Engine::Rotation::Rotate(Engine::Rotation::AngleAxis(turn, Engine::Vec3::Up), transform().forward());
}

// An enemy whose idle state has "door" in its name, in any letter case, is not killed by doors.
// The two vectors passed in are not used.
void Enemy::OnDoorHit(Door& door, Engine::Rigidbody* attachedRigidbody, Engine::Vector3, Engine::Vector3) {
    if (DoorInvincible || ContainsIgnoringCase(IdleState, "door") || isDead) return;
    // Without a body to push (an enemy without a ragdoll) the door still kills.
    Engine::Rigidbody* body = attachedRigidbody ? attachedRigidbody : ExplosionHitRigidbody.Get();
    // The push goes backwards from where the enemy faces, whichever side the door came from.
    DieFromImpact(body, -transform().forward() * DoorHitForce * HitForceGlobalMlp, DoorBloodDirection(), &door);
    // Uses the headshot number template with the door's own text and colour.
    if (HeadshotDN && HeadshotDN->Root())
        Presentation::DamageNumber::Spawn(*HeadshotDN->Root(), HeadPosition(), DoorDamageNumberText, DoorDamageNumberColor);
}

// A KickHitForce of 0 or less makes the enemy immune to kicks.
void Enemy::OnKickHit(IKick& kick) {
    if (KickHitForce <= 0 || isDead) return;
    // An enemy's own kick reaches its own body.
    if (const auto* own = dynamic_cast<const EnemyKick*>(&kick); own && &own->Kicker() == this) return;
    // Measured from the foot where the kick has one, otherwise from the kicker's body.
    const Engine::Vector3 foot = kick.KickFeet() ? kick.KickFeet()->position() : kick.KickBodyPosition();
    // Height is left out of the reach. With a KickMaxDistance of 1.5, a foot 1 unit up and 1.2
    // units away still hits, although the straight distance is about 1.56.
    const Engine::Vector3 away = Flattened(transform().position() - foot);
    if (Engine::Vec::Magnitude(away) > KickMaxDistance) return;
    // The body flies away from the foot while the blood sprays back towards it.
    DieFromImpact(ExplosionHitRigidbody.Get(), Engine::Vec::Normalized(away) * KickHitForce * HitForceGlobalMlp,
                  Engine::Vec::Normalized(-away), dynamic_cast<Engine::Object*>(&kick));
}

void Enemy::OnExplosion(Explosion& explosion) {
    if (isDead || IsHostage) return;
    const Engine::Vector3 away = Flattened(transform().position() - explosion.transform().position());
    Engine::Rigidbody* body = ExplosionHitRigidbody.Get();
    DieFromImpact(body, away * ExplosionHitForce * HitForceGlobalMlp, Engine::Vec::Normalized(-away), &explosion);
    // The enemy is already dead here, so the fire is for show: when its damage reaches Die, that
    // returns at isDead.
    StartBurning();
}

// Any contact reported here kills, however light it is. The impulse just sets the push, and
// without collision data the enemy dies unpushed.
void Enemy::OnInteractiveObjectCollision(InteractiveObject& object, const Engine::Collision* collision) {
    if (isDead) return;
    const Engine::Vector3 impulse = collision ? collision->impulse : Engine::Vec3::Zero;
    DieFromImpact(ExplosionHitRigidbody.Get(), impulse * KickHitForce * HitForceGlobalMlp, DoorBloodDirection(),
                  &object);
}

// ---- hostage ------------------------------------------------------------------------------------------

void Enemy::VisitHostage(Engine::FieldVisitor& v) {
    v("HostageCamera", HostageCamera);
    v("HostageCameraStartDelay", HostageCameraStartDelay);
    v("HostageCameraSwitchBlink", HostageCameraSwitchBlink);
    v("HostageCameraStartYOffset", HostageCameraStartYOffset);
    v("HostageCameraMoveSpeed", HostageCameraMoveSpeed);
    v("HostageCameraMoveDist", HostageCameraMoveDist);
    v("HostageCaemraDutchSpeed", HostageCaemraDutchSpeed);
    v("HostageCameraXZSmooth", HostageCameraXZSmooth);
    v("HostageConnectedEnemyCheckRadius", HostageConnectedEnemyCheckRadius);
    v("HostageCameraFollowRenderer", HostageCameraFollowRenderer);
    v("HstModels", HstModels);
}

// With a HostageMinLevel of 5, the hostage is switched off on level 4 and stays on level 5.
void Enemy::DeactivateHostageBelowMinLevel() {
    if (IsHostage && Core::CrossSession::LevelNumber().Value() < EnemyHealthManager::Instance().HostageMinLevel)
        gameObject().SetActive(false);
}

void Enemy::PrepareHostage() {
    if (!IsHostage) return;
    // The flag prevents a double subscription, and tells OnDestroy whether there is one to remove.
    if (!hostageSubscribed) {
        Events::SlowMotionWillOut.Add(this, &Enemy::OnSlowMotionWillOut);
        hostageSubscribed = true;
    }
    FindHostageCaptor();
    ApplySelectedHostageLook();
    // Once more a second later, over whatever the level's own set-up did to the parts meanwhile.
    Engine::Ref<Enemy> self(this);
    // The true argument puts this timer on real time, so slow motion does not delay the second
    // pass.
    Core::GameScheduler::Schedule(
        HostageLookReapplyDelay,
        [self] {
            if (Enemy* hostage = self.Get()) hostage->ApplySelectedHostageLook();
        },
        true);
}

void Enemy::ApplySelectedHostageLook() {
    if (!UI::Shop::UIShop::IsExist()) return;
    if (const UI::Shop::HostageShopItem* item = UI::Shop::UIShop::Instance()->CurrentHostageItem())
        ApplyHostageSkin(*item, gameObject(), HstModels);
}

// Rebuilds the list from the given instance: the followed object first, then the direct children
// of the renderers node. A child that bears the node's own name is left out, and missing nodes
// just leave the list shorter.
void Enemy::FillHostageObjects(Engine::GameObject& instance, HostageModels& models) {
    auto& objects = models.Female.Objects;
    objects.clear();
    if (Engine::GameObject* head = FindDescendant(instance, HostageFollowObjectName)) objects.emplace_back(head);
    if (Engine::GameObject* renderers = FindDescendant(instance, HostageRenderersName))
        for (const auto& child : renderers->Children())
            if (child->Name() != HostageRenderersName) objects.emplace_back(child.get());
}

// Shows the parts the item lists, hides the others and gives each its first material. A part for
// which the item has no material keeps its own. Because hidden parts are visited too, one look can
// be applied over another.
void Enemy::ApplyHostageSkin(const UI::Shop::HostageShopItem& item, Engine::GameObject& instance,
                             HostageModels& models) {
    FillHostageObjects(instance, models);
    // The female list holds every part, whichever look is chosen.
    for (const auto& ref : models.GetModel(HostageGender::Female).Objects) {
        Engine::GameObject* part = ref.Get();
        if (!part) continue;
        part->SetActive(item.IsActiveObject(part->Name()));
        const UI::Shop::ObjectMaterial* materials = item.MaterialsOf(part->Name());
        if (!materials || materials->Materials.empty()) continue;
        if (auto* mesh = part->GetComponent<Engine::MeshRenderer>()) mesh->SharedMaterial = materials->Materials.front();
        if (auto* skinned = part->GetComponent<Engine::SkinnedMeshRenderer>())
            skinned->SharedMaterial = materials->Materials.front();
    }
}

// Picks the nearest enemy who is not a hostage and has no building between the two heads. If none
// qualifies, the hostage has no captor and is treated as one whose captor is visible.
void Enemy::FindHostageCaptor() {
    const Engine::Vector3 centre = transform().position();
    std::vector<Engine::Collider*> near = Engine::Physics::OverlapSphere(centre, HostageConnectedEnemyCheckRadius,
                                                                         1 << GameLayers::Enemy);
    // Sorting lets the loop stop at the first match. One enemy may appear several times, once for
    // each collider, which does no harm.
    std::sort(near.begin(), near.end(), [&centre](const Engine::Collider* a, const Engine::Collider* b) {
        return Engine::Vec::Distance(a->transform().position(), centre) <
               Engine::Vec::Distance(b->transform().position(), centre);
    });
    const Engine::Vector3 head = HeadPosition();
    for (const Engine::Collider* c : near) {
        Enemy* other = c->gameObject().GetComponentInParent<Enemy>();
        // Skipping hostages also keeps IsCulled from running in circles: a hostage asks its
        // captor, and the captor decides without asking anyone else.
        if (!other || other->IsHostage) continue;
        const Engine::Vector3 toOther = other->HeadPosition() - head;
        Engine::RaycastHit blocked;
        // The ray ends at the other head, so a wall behind that enemy does not count as blocking.
        if (Engine::Physics::Raycast(head, toOther, blocked, Engine::Vec::Magnitude(toOther), 1 << GameLayers::Buildings,
                                     Engine::QueryTriggerInteraction::Ignore))
            continue;
        hostageConnectedEnemy = other;
        return;
    }
}

// A missing or destroyed captor counts as visible, so the hostage cannot stay hidden because of an
// enemy that no longer exists.
bool Enemy::IsHostageConnectedEnemyVisibleOrNull() const {
    const Enemy* captor = hostageConnectedEnemy.Get();
    return !captor || (captor->IsVisible() && !captor->IsCulled());
}

// Plays the rescue animation once, for a living hostage whose action has begun. isHostageSaved
// keeps later slow motions from triggering it again.
void Enemy::OnSlowMotionWillOut() {
    if (isDead || !isActionStarted || isHostageSaved) return;
    if (Engine::Animator* animator = GetAnimator()) animator->SetTrigger(SaveTrigger);
    isHostageSaved = true;
}

bool Enemy::IsHostageCameraEnabled() const {
    const Engine::VirtualCamera* camera = HostageCamera.Get();
    return camera && camera->IsActiveAndEnabled();
}

// Works in three steps: a real-time delay, a blink of the screen, then PlaceHostageCamera from the
// blink's callback, so that the cut is hidden.
void Enemy::StartHostageCamera() {
    SetLatestKilledHostange(this);
    Engine::Ref<Enemy> self(this);
    Core::GameScheduler::Schedule(
        HostageCameraStartDelay,
        [self] {
            Enemy* hostage = self.Get();
            if (!hostage) return;
            if (Engine::VirtualCamera* camera = hostage->HostageCamera.Get()) camera->PreviousStateIsValid = false;
            // Without a blinker the camera is placed at once, with a visible cut.
            if (!UI::UIBlinker::IsExist()) {
                hostage->PlaceHostageCamera();
                return;
            }
            UI::UIBlinker::Instance()->StartBlink(
                hostage->HostageCameraSwitchBlink,
                [self] {
                    // The Ref is read again because the hostage may have been destroyed between
                    // the start of the blink and this callback.
                    if (Enemy* h = self.Get()) h->PlaceHostageCamera();
                },
                nullptr, true);
        },
        true);
}

// Sets the camera above the highest point of the hostage, looking straight down. With the top at
// 1.8 and an offset of 2 it hangs at 3.8.
void Enemy::PlaceHostageCamera() {
    Engine::VirtualCamera* camera = HostageCamera.Get();
    if (!camera) return;
    // Starting from the origin gives a sensible height even if the hostage has no renderers.
    float top = transform().position().y;
    std::vector<Engine::MeshRenderer*> meshes;
    gameObject().GetComponentsInChildren(meshes, true);
    for (Engine::MeshRenderer* r : meshes) top = std::max(top, r->WorldBounds().Max().y);
    std::vector<Engine::SkinnedMeshRenderer*> skinned;
    gameObject().GetComponentsInChildren(skinned, true);
    for (Engine::SkinnedMeshRenderer* r : skinned) top = std::max(top, r->WorldBounds().Max().y);
    if (!HostageCameraFollowRenderer) HostageCameraFollowRenderer = FindDescendant(gameObject(), HostageFollowObjectName);
    Engine::GameObject* followed = HostageCameraFollowRenderer.Get();

    Engine::GameObject& cameraObject = camera->gameObject();
    // Takes the camera out of the hostage's hierarchy, so it does not move with the body. It must
    // be active and enabled before the motion begins.
    Maps::MapSessionObject::DetachIntoWorld(cameraObject);
    cameraObject.SetActive(true);
    camera->SetEnabled(true);
    // Takes over the player's field of view, so the zoom does not jump at the cut.
    if (Player::IsExist())
        if (const Engine::VirtualCamera* playerCamera = Player::Instance()->VirtualCamera.Get())
            camera->FieldOfView = playerCamera->FieldOfView;
    const Engine::Vector3 centre = followed ? HostageCameraMotion::FollowPoint(*followed) : transform().position();
    camera->transform().SetPositionAndRotation({centre.x, top + HostageCameraStartYOffset, centre.z},
                                               Engine::Rotation::Euler(90, 0, 0));
    // The camera has just been moved by hand; dropping its previous state stops it from easing in
    // from the old place.
    camera->PreviousStateIsValid = false;
    hostageCameraStartY = camera->transform().position().y;
    // Reuses a motion left from an earlier call, so that two of them never move the same camera.
    auto* motion = cameraObject.GetComponent<HostageCameraMotion>();
    if (!motion) motion = cameraObject.AddComponent<HostageCameraMotion>();
    motion->Begin(*camera, followed,
                  {HostageCameraMoveSpeed, HostageCameraMoveDist, HostageCaemraDutchSpeed, HostageCameraXZSmooth});
    // Raised last, when listeners can rely on the camera being placed and running.
    Events::OnHostageCameraStarted(this);
}

void Enemy::DisableHostageCamera() {
    if (Engine::VirtualCamera* camera = HostageCamera.Get()) camera->gameObject().SetActive(false);
}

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
    v("ExecutionSword", ExecutionSword);
    v("ShouldShowTapHelper", ShouldShowTapHelper);
    v("TapHelperShowDelay", TapHelperShowDelay);
    v("TapHelperShowSmooth", TapHelperShowSmooth);
    v("TapHelperCanvas", TapHelperCanvas);
    v("Reskin", Reskin);
    v("ReskinDestroyObjects", ReskinDestroyObjects);
}

// The search keeps an enemy from being listed twice. Together with OnDisable this makes the list
// hold enabled enemies, the dead included until they are hidden.
void Enemy::OnEnable() {
    if (std::find(AllInstances().begin(), AllInstances().end(), this) == AllInstances().end())
        AllInstances().push_back(this);
}

void Enemy::OnDisable() { std::erase(AllInstances(), this); }

// The ragdoll is switched off in PrepareDamage before PlayIdle starts the animator, otherwise
// physics and animation would both move the bones.
void Enemy::Start() {
    PrepareDamage();
    PrepareHostage();
    killShot.Prepare(*this);
    PreparePistol();
    PlayIdle();
    outline.Prepare(*this);
}

// Health is rolled before the bar is set up, since CanShowHealthbar depends on the health tier.
// Renderers are gathered before visibility is applied to them. The slow-motion numbers come last
// and take effect with the next Update.
void Enemy::Setup(Maps::MapLoadMode) {
    ResetHealth();
    if (UI::UIHealthBar* bar = Healthbar.Get()) bar->Setup(this, CanShowHealthbar());
    CollectRenderers();
    if (StartInvisible)
        SetInvisible();
    else
        SetVisible();
    CollectSlowMoNumbers();
}

// CheckSeePlayer runs before UpdateVisibility, so an enemy that was culled and now starts its
// action is drawn in the same frame. The bomber comes last, because it may switch this object off
// or kill the player.
void Enemy::Update() {
    UpdateBodyParts();
    UpdatePistol();
    UpdateRotation();
    CheckSeePlayer();
    UpdateHealthbar();  // ahead of the indicator, which pops in above a shown bar
    dangerIndicator.Update(*this);
    outline.Update(*this);
    UpdateVisibility();
    UpdateBurning();
    tapHelper.Update(*this);
    UpdateBomberExplosion();
}

// Receives animation events by name; the result says whether the name was recognised, so other
// names return false.
bool Enemy::InvokeMethod(std::string_view method) {
    // Events of the enemy's own kick animation; its end changes nothing.
    if (method == "OnKickHit") {
        EnemyKick kick(*this);
        KickResolver::ResolveKick(kick);
        return true;
    }
    return method == "OnKickCompleted";
}

// A pistol that still has a parent is destroyed along with the hierarchy. One without a parent was
// dropped into the world and would stay behind.
void Enemy::DestroyDetachedObjects() {
    if (Engine::GameObject* pistol = Pistol.Get(); pistol && !pistol->transform().parent()) Engine::Destroy(pistol);
    killShot.DestroyDetached(*this);
}

// ---- behaviour: animation ---------------------------------------------------------------------

Engine::Animator* Enemy::GetAnimator() const {
    // Looked up on each call instead of being stored, so a reskin that replaces parts leaves no
    // stale pointer behind.
    if (Engine::Animator* own = gameObject().GetComponent<Engine::Animator>()) return own;
    return gameObject().GetComponentInChildren<Engine::Animator>(true);
}

// Remembers where the pistol sits in the hand. Its body is made kinematic so that gravity does not
// pull it out while the enemy lives.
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
    // Forgets the old state until the animator reports a new one; until then the pistol is hidden
    // and the enemy neither turns nor aims.
    currentAnimatorState.reset();
    // Must come before the speed, the state and the mirror flag are set, because it starts the
    // animator afresh.
    animator->Rebind();
    animator->Speed = AnimatorSpeed;
    if (!IdleState.empty()) animator->Play(IdleState);
    animator->SetBool("IsMirrored", Mirrorred);
}

// The entry time is in real seconds, because the aim timers compare it with real time while slow
// motion is running.
void Enemy::OnEnemyStateEnter(const EnemyAnimatorState& state) {
    currentAnimatorState = state.State;
    currentAnimationStateEnterTime = Engine::Time::realtimeSinceStartup();
}

// Moves the enemy by the animation. After a reskin the step is scaled by hand, because the new
// skeleton may have another size: with a factor of 2, a step of 0.1 moves the enemy by 0.2.
// Rotation needs no scaling.
void Enemy::OnAnimatorMove(Engine::Animator& animator) {
    if (DisableRootMotion) return;
    if (!isReskinned) {
        animator.ApplyBuiltinRootMotion();
        return;
    }
    Engine::Transform& t = transform();
    t.SetPositionAndRotation(t.position() + animator.DeltaPosition() * reskinnedRootMotionMlp,
                             t.rotation() * animator.DeltaRotation());
}

// The animator state decides whether the pistol shows, so before the first report it is hidden.
void Enemy::UpdatePistol() {
    Engine::GameObject* pistol = Pistol.Get();
    if (!pistol) return;
    const bool shown = currentAnimatorState && currentAnimatorState->PistolVisible;
    if (pistol->activeSelf() != shown) pistol->SetActive(shown);
}

// Turns a living enemy in Standard mode towards the player, while the current state asks for it.
void Enemy::UpdateRotation() {
    if (Mode != EnemyMode::Standard || isDead || !currentAnimatorState || !currentAnimatorState->LookAtPlayer) return;
    if (!CanRotate || !Player::IsExist()) return;
    const Player& player = *Player::Instance();
    Engine::Vector3 target = player.transform().position();
    // A bomber heads for a point in front of the player, to cut off the way instead of trailing
    // behind.
    if (IsExplosiveAction) target += player.transform().forward() * ExplosiveLookAheadDistance;
    Engine::Vector3 from = transform().position();
    // Taking the target's height leaves a level direction, so the enemy turns about the vertical
    // and does not tilt.
    from.y = target.y;
    const Engine::Vector3 direction = target - from;
    // Standing exactly on the target leaves no direction to turn to.
    if (Engine::Vec::SqrMagnitude(direction) <= 0) return;
    // A speed set on the state wins if it is above 0. At 180 degrees per second, a frame of 1/60
    // second turns the enemy by 3 degrees.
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

// The cheap tests come first, so the sphere cast runs just for visible enemies that are still
// waiting for the player.
void Enemy::CheckSeePlayer() {
    if (isActionStarted || ActionTrigger != EnemyActionTrigger::SawPlayer || !isVisible) return;
    if (!Player::IsExist() || IsGameState(GameState::BeforePlay)) return;
    const Player& player = *Player::Instance();
    // While a playback stands still the enemies must not start, or they would run ahead of the
    // recorded run. Players under another controller are not held back by this.
    if (player.ControllerType == PlayerControllerType::Playback && !IsPlaybackPlaying(player)) return;
    if (SeesPlayer()) StartAction();
}

// Sweeps from the head to the player's camera; if nothing in the mask is in the way, the player is
// seen. The caller must make sure that a player exists.
bool Enemy::SeesPlayer() const {
    // A small radius instead of a bare ray, so a hairline gap does not count as a clear view.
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

// isActionStarted is set at once, while the animation waits for ActionDelay. Code that needs the
// visible movement has to test isActionAnimationStarted instead.
void Enemy::StartAction() {
    if (!gameObject().activeInHierarchy() || isActionStarted) return;
    if (StartInvisible) SetVisible();
    isActionStarted = true;
    Engine::Ref<Enemy> self(this);
    // The handle is kept so that OnDestroy can cancel the start.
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
    // The timer has fired, so its handle is dropped.
    actionDealyedStart.reset();
    isActionAnimationStarted = true;
    // An enemy at a usable object begins using it along with its action; DieInternal later reports
    // the user's death to the same kind of object.
    if (Usable* usable = Usable::Around(gameObject())) usable->Use(&gameObject());
}

// ---- behaviour: aiming and the kill shot ------------------------------------------------------------

bool Enemy::IsPlayerAtGunPoint() const {
    // All of this must hold at once: kill camera and bullet present, enemy alive and acting, slow
    // motion on, a state that can shoot, and a playback that is running. Losing any one of them
    // ends the threat.
    if (!KillCamera || !KillBullet || isDead || !isActionStarted) return false;
    if (!Slowmotion::IsExist() || !Slowmotion::Instance()->IsInSlowmo()) return false;
    if (!currentAnimatorState || !currentAnimatorState->CanShoot || currentAnimatorState->IsExplosiveState) return false;
    return Player::IsExist() && IsPlaybackPlaying(*Player::Instance());
}

// With a KillAimDuration of 2 and a factor of 1.5 the aim takes 3 seconds, so 1 second after
// entering the state this returns 2. It returns -1 when the enemy is not aiming, but an aim that
// has run out is negative too, so the sign alone does not tell the two apart.
float Enemy::TimeBeforeCanKillPlayer() const {
    if (!IsPlayerAtGunPoint()) return -1;
    return KillAimDuration * KillAimDurationMlp -
           (Engine::Time::realtimeSinceStartup() - currentAnimationStateEnterTime);
}

bool Enemy::CanKillPlayer() const {
    if (Mode != EnemyMode::Standard || IsHostage || !IsPlayerAtGunPoint() || !IsGameState(GameState::Playing))
        return false;
    // Uses real time, so slow motion does not give the player a longer aim to escape from.
    return Engine::Time::realtimeSinceStartup() - currentAnimationStateEnterTime >= KillAimDuration * KillAimDurationMlp;
}

void Enemy::KillPlayer() { killShot.KillPlayer(*this); }

// ---- behaviour: the bomber --------------------------------------------------------------------------

void Enemy::UpdateBomberExplosion() {
    if (isDead || IsHostage || isExploded || !currentAnimatorState || !currentAnimatorState->IsExplosiveState) return;
    if (!Player::IsExist()) return;
    Player& player = *Player::Instance();
    if (Engine::Vec::Distance(transform().position(), player.transform().position()) >= ExplosiveKillDistance) return;
    // A bomber that shows no bombs disappears instead of exploding, and the player survives. Being
    // inactive, it gets no further updates.
    if (!ExplosiveShowBombs) {
        gameObject().SetActive(false);
        return;
    }
    SpawnBomberExplosion();
    const PlayerPlaybackController* playback = player.PlaybackController();
    // The blast is shown in any case, but the player is spared while the playback is paused.
    if (!playback || !playback->IsPaused()) player.Die(this);
}

void Enemy::SpawnBomberExplosion() {
    // A bomber explodes once, whether next to the player or shot dead.
    if (isExploded) return;
    // Set before the blast is spawned. The blast may kill this bomber through OnExplosion, and
    // DieInternal then calls this method again, which must not spawn another one.
    isExploded = true;
    if (Engine::GameObject* explosion = ExplosionTemplate.Get()) {
        const Engine::Transform& at = ExplosionAnchor ? *ExplosionAnchor : transform();
        Explosion::Spawn(*explosion, at.position(), at.rotation());
    }
}

// ---- behaviour: visibility, culling and dance -------------------------------------------------------

void Enemy::CollectRenderers() {
    renderersCollected = true;
    // Emptied first, because Setup may run again and the body may have changed since. The entries
    // are Refs, so parts destroyed later are skipped.
    renderers.clear();
    skinnedRenderers.clear();
    std::vector<Engine::MeshRenderer*> meshes;
    gameObject().GetComponentsInChildren(meshes, true);
    for (Engine::MeshRenderer* r : meshes) renderers.emplace_back(r);
    std::vector<Engine::SkinnedMeshRenderer*> skinned;
    gameObject().GetComponentsInChildren(skinned, true);
    for (Engine::SkinnedMeshRenderer* r : skinned) skinnedRenderers.emplace_back(r);
}

// Lists the slow motions of the recorded run that mention this enemy's guid, counting from 1. If
// the guid appears in the second and fourth entry into slow motion, the list is 2 and 4. Outside a
// playback it stays empty, which turns culling off for anyone but hostages.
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

// Switches renderers and not the object, so a hidden enemy keeps its updates and can still start
// its action.
void Enemy::UpdateVisibility() {
    if (!renderersCollected) CollectRenderers();
    // A hostage is drawn even when isVisible is false; culling alone can hide it.
    const bool shown = (isVisible || IsHostage) && !IsCulled();
    for (const auto& r : renderers)
        if (Engine::MeshRenderer* m = r.Get()) m->SetEnabled(shown);
    for (const auto& r : skinnedRenderers)
        if (Engine::SkinnedMeshRenderer* m = r.Get()) m->SetEnabled(shown);
}

bool Enemy::IsCulled() const {
    if (!IsHostage && (!SlowMoCulling || mySlowMoNumbers.empty())) return false;
    // Once the enemy acts or is dead, or the player has failed, it is drawn whatever the numbers
    // say.
    if (isDead || isActionStarted || IsPlayerDeathStarted() || IsGameState(GameState::Failed)) return false;
    // A hostage follows its captor; without one it is never culled.
    if (IsHostage) return !IsHostageConnectedEnemyVisibleOrNull();
    const bool inSlowmo = Slowmotion::IsExist() && Slowmotion::Instance()->IsInSlowmo();
    const int current = Slowmotion::IsExist() ? Slowmotion::Instance()->SlowMoNumber() : 0;
    // During a slow motion its own number counts, between two the next one. With SlowMoNumber at 1
    // and normal speed, wanted is 2: an enemy listed for 2 is already in place, one listed for 3
    // is still hidden.
    const int wanted = inSlowmo ? current : current + 1;
    return std::find(mySlowMoNumbers.begin(), mySlowMoNumbers.end(), wanted) == mySlowMoNumbers.end();
}

// Encloses the skinned meshes in one box, given as centre and half size: corners (0, 0, 0) and (2,
// 4, 2) give centre (1, 2, 1) and half size (1, 2, 1). Without skinned meshes the box is empty and
// lies at the world origin.
Engine::Bounds Enemy::GetBounds() const {
    std::vector<Engine::SkinnedMeshRenderer*> skinned;
    gameObject().GetComponentsInChildren(skinned, true);
    bool any = false;
    Engine::Vector3 lo{0, 0, 0}, hi{0, 0, 0};
    for (const Engine::SkinnedMeshRenderer* r : skinned) {
        const Engine::Bounds b = r->WorldBounds();
        // The first box is taken as it is; merging it with the zero start values would stretch the
        // result to the world origin.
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

// Loops over a copy, so an enemy leaving the list meanwhile does not upset the loop. Enemies that
// are dead, are hostages or have not started their action do not dance.
void Enemy::EveryoneDance() {
    const std::vector<Enemy*> all = Instances();
    for (Enemy* e : all)
        if (!e->isDead && !e->IsHostage && e->isActionStarted) e->Dance();
}

// ---- reskin ---------------------------------------------------------------------------------------

bool Enemy::HasPartsToReplace() const {
    // References to destroyed parts read as null, so the answer becomes false once a reskin has
    // freed them.
    return std::any_of(ReskinDestroyObjects.begin(), ReskinDestroyObjects.end(),
                       [](const Engine::Ref<Engine::GameObject>& part) { return part.Get() != nullptr; });
}

// The first source that has a skin wins: the global override, then the enemy's own Reskin, then
// the map. Null means the enemy keeps its body, as does one that an execution entry refers to.
std::shared_ptr<Engine::Prefab> Enemy::ChooseReskin() const {
    // Without a body of its own to give up (an armoured or bombing enemy, or one already
    // re-dressed) a second body would only stand inside the first.
    if (!HasPartsToReplace() || CheckExecutionEntiries()) return nullptr;
    if (EnemyReskins::IsExist())
        if (auto look = EnemyReskins::Instance()->GetSkinOverride()) return look;
    if (Reskin) return Reskin;
    Maps::Map* map = gameObject().GetComponentInParent<Maps::Map>();
    return map ? map->GetGlobalOrRemoteReskin() : nullptr;
}

namespace {
// A missing bone counts as scale 1, so the ratio in PerformReskin stays defined.
float LocalXScaleOf(const Engine::Transform* t) { return t ? t->localScale().x : 1; }
}  // namespace

// Puts a copy of the skin under the enemy and retires the old parts. A prefab without an EnemySkin
// at its root is logged and leaves the enemy unchanged.
void Enemy::PerformReskin(const Engine::Prefab& skin) {
    if (!skin.Root() || !skin.Root()->GetComponent<EnemySkin>()) {
        Engine::Log::Error("Enemy {}: skin {} has no EnemySkin at its root", gameObject().Name(), skin.Path());
        return;
    }
    Engine::GameObject* copy = Engine::Instantiate(*skin.Root(), &transform());
    copy->SetActive(true);
    EnemySkin& body = *copy->GetComponent<EnemySkin>();
    Engine::GameObject* ownRoot = FindDescendant(gameObject(), IsHostage ? "ROOT" : "mixamorig:Hips");
    // Both scales are read before the old parts are renamed and given up for destruction.
    const float enemyRootScale = LocalXScaleOf(ownRoot ? &ownRoot->transform() : nullptr);
    const float skinRootScale = LocalXScaleOf(body.RoonBone.Get());
    // The replaced parts go first: switched off and renamed at once, so that the animator binds
    // the new skeleton by its names; freed at the end of the frame.
    for (const auto& replaced : ReskinDestroyObjects)
        if (Engine::GameObject* part = replaced.Get()) {
            part->SetActive(false);
            part->SetName(part->Name() + " (replaced)");
            Engine::Destroy(part);
        }
    // Runs after the renaming, so names looked up from here on lead to the new skeleton.
    body.ReskinEnemy(*this);
    // The ratio adapts the animation's steps to the new skeleton: a skin root of scale 1 over an
    // enemy root of 0.5 gives 2. A root scale of 0 or less would make the ratio meaningless, so 1
    // is used. OnAnimatorMove applies it once isReskinned is set.
    reskinnedRootMotionMlp = enemyRootScale > 0 ? skinRootScale / enemyRootScale : 1;
    isReskinned = true;
}

}  // namespace Classes::Impl::Gameplay
