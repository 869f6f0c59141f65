/*
 * Runs a small level from JSON content written on the spot and lets tests shoot at ragdoll enemies
 * with hits they compose themselves. The constructor writes the content, SetUp starts the runtime
 * on it, adds the world, game and weapon, and steps until playback has begun. MakeEnemy then adds
 * enemies, and the hit helpers turn a named part into a RaycastHit that Shoot passes to the
 * weapon. Deaths come back through the EnemyKill event into kills, in the order they happen. The
 * health manager is shared beyond a single test, so it is reset at both ends.
 */
#pragma once
// A playing level with a weapon at the origin and enemies built in code: a 15-part ragdoll on
// the layer "Enemy" below the enemy's object, an animator whose avatar names the head and the
// left forearm, a head collider and bone, and the hips as the body pushed by causes without a
// hit point. Shots are offered to the weapon as hits on named parts.
#include <string>
#include <vector>

#include "core/GameScheduler.h"
#include "engine/Find.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Avatar.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/Enemy.h"
#include "gameplay/EnemyHealthManager.h"
#include "gameplay/Game.h"
#include "gameplay/GameFixture.h"
#include "gameplay/GameLayers.h"
#include "gameplay/MapProvider.h"
#include "gameplay/Weapon.h"
#include "gameplay/World.h"
#include "core/CrossSession.h"
#include "presentation/BloodEffect.h"
#include "presentation/PresentationTypes.h"
#include "support/RagdollBuilder.h"

namespace GameplayTests {

// A derived fixture can write more resources in its own constructor, which runs after this one and
// still before SetUp. One that overrides SetUp or TearDown has to call the version here as well.
class EnemyDamageFixture : public GameFixture {
protected:
    using Enemy = Classes::Impl::Gameplay::Enemy;
    using Weapon = Classes::Impl::Gameplay::Weapon;
    using GameLayers = Classes::Impl::Gameplay::GameLayers;

    // Both paths start below the enemy's root object, since Part looks them up from there. The
    // avatar in MakeEnemy is given the same strings.
    static constexpr const char* HeadPath = "Ragdoll/Pelvis/Spine/Chest/Neck/Head";
    static constexpr const char* ForearmPath = "Ragdoll/Pelvis/Spine/Chest/UpperArmL/LowerArmL";

    EnemyDamageFixture() {
        // The prefabs below name BloodEffect and DamageNumber as text, so those types are
        // registered before anything loads them.
        Classes::Impl::Presentation::RegisterPresentationTypes();
        WriteResource("BuildMaps/map01", R"({"object": {"components": [{"type": "Map"}],
                          "children": [{"name": "Player", "components": [{"type": "Player"},
                                                                          {"type": "PlayerPlaybackController"}]}]}})");
        WriteResource("BuildMaps/MapBounds", R"({"object": {}})");
        // Both lists hold only map01, so whichever of them the provider draws from gives the same
        // map.
        WriteResource("Catalogue", R"({"asset": "MapProvider", "fields": {"mapTemplateNames": ["map01"],
                                       "mapRepetableTemplateNames": ["map01"]}})");
        WriteResource("Effects/Blood", R"({"object": {"name": "Blood", "components": [{"type": "BloodEffect"},
                          {"type": "ParticleSystem", "fields": {"Bursts": [{"Time": 0, "Count": 12}]}}]}})");
        // The label already reads HEADSHOT in white, so a test can tell whether the code kept the
        // prefab's text and colour or replaced them.
        WriteResource("Effects/DamageNumber", R"({"object": {"name": "DamageNumber", "components": [
                          {"type": "Canvas", "fields": {"RenderMode": "WorldSpace"}}, {"type": "DamageNumber"}],
                          "children": [{"name": "Label", "components": [{"type": "Text",
                              "fields": {"Content": "HEADSHOT", "Color": [1, 1, 1, 1]}}]}]}})");
    }

    /// Levels from this one on have hostages.
    static constexpr int HostageLevel = 4;

    void SetUp() override {
        Classes::Impl::Gameplay::GameLayers::Setup();
        StartRuntime(content.Path());
        // Set before the game object exists, so the level loads under this number.
        Classes::Core::CrossSession::LevelNumber().SetValue(HostageLevel);
        // Drops any manager left from earlier, so settings are taken afresh from this test's own
        // content.
        Classes::Impl::Gameplay::EnemyHealthManager::ResetInstance();
        scene->CreateGameObject("scheduler")->AddComponent<Classes::Core::GameScheduler>();
        scene->CreateGameObject("world")->AddComponent<Classes::Impl::Gameplay::World>();
        game = scene->CreateGameObject("game")->AddComponent<Classes::Impl::Gameplay::Game>();
        game->BuiltInMapProvider =
            runtime->GetResources().LoadAsset<Classes::Impl::Gameplay::MapProvider>("Catalogue");
        weapon = scene->CreateGameObject("weapon")->AddComponent<Weapon>();
        // Registered before the level loads, so a kill at any later point in the test is recorded.
        Classes::Impl::Gameplay::Events::EnemyKill.Add(this, [this](Enemy* e) { kills.push_back(e); });
        Step();  // the level loads
        // Playback is announced only after the frame that loads the level, and one more frame
        // passes before a test takes over.
        Classes::Impl::Gameplay::Events::OnPlaybackStarted();
        Step();
    }
    // Tests change the shared health settings, and without this reset those changes would carry
    // over into whatever runs next.
    void TearDown() override { Classes::Impl::Gameplay::EnemyHealthManager::ResetInstance(); }

    /// An enemy standing at (x, 0, z), awake and through its first frame.
    Enemy* MakeEnemy(const std::string& name, float x, float z, bool hostage = false) {
        Engine::GameObject* root = scene->CreateGameObject(name);
        root->SetLayer(GameLayers::Enemy);
        root->transform().SetPosition({x, 0, z});
        // The object stays inactive until its components and fields are complete. An enemy takes
        // its health when it wakes, and waking earlier would happen without the avatar, the
        // hostage flag and the head references.
        root->SetActive(false);
        // The ragdoll is built at the enemy's own position, so both already coincide when it is
        // attached to the root.
        Railshot::Testing::Ragdoll ragdoll = Railshot::Testing::BuildRagdoll(*scene, {x, 0, z}, true, GameLayers::Enemy);
        ragdoll.root->SetParent(root, true);
        auto* animator = root->AddComponent<Engine::Animator>();
        auto avatar = std::make_shared<Engine::Avatar>();
        avatar->Bones = {{Engine::HumanBodyBones::Head, HeadPath}, {Engine::HumanBodyBones::LeftLowerArm, ForearmPath}};
        animator->SetAvatar(avatar);
        Enemy* enemy = root->AddComponent<Enemy>();
        enemy->SetGuid(name);
        enemy->IsHostage = hostage;
        enemy->HeadshotCollider = Part(root, HeadPath)->GetComponent<Engine::Collider>();
        enemy->HeadshotHeadBone = &Part(root, HeadPath)->transform();
        enemy->ExplosionHitRigidbody = ragdoll.bodies[0];
        root->SetActive(true);
        Step();
        return enemy;
    }
    // The path has to name an existing part, because callers use the result straight away.
    static Engine::GameObject* Part(Engine::GameObject* root, const std::string& path) { return root->FindChild(path); }
    static Engine::GameObject* Part(Enemy* enemy, const std::string& path) { return Part(&enemy->gameObject(), path); }
    static Engine::Collider* ColliderOf(Enemy* enemy, const std::string& path) {
        return Part(enemy, path)->GetComponent<Engine::Collider>();
    }

    /// A hit on `collider` at its centre, `distance` along the shot.
    static Engine::RaycastHit HitOn(Engine::Collider* collider, float distance) {
        // The distance is whatever the caller states, not one measured from the weapon, so a test
        // decides which of several hits is nearer. The normal points back along z, toward the
        // weapon at the origin. The rigidbody may be null for a collider without one.
        Engine::RaycastHit hit;
        hit.collider = collider;
        hit.rigidbody = collider->attachedRigidbody();
        hit.point = collider->transform().position();
        hit.normal = Engine::Vec3::Back;
        hit.distance = distance;
        return hit;
    }
    static Engine::RaycastHit ChestHit(Enemy* enemy, float distance) {
        return HitOn(ColliderOf(enemy, "Ragdoll/Pelvis/Spine/Chest"), distance);
    }
    static Engine::RaycastHit HeadHit(Enemy* enemy, float distance) { return HitOn(ColliderOf(enemy, HeadPath), distance); }

    // Takes the hits by value, so Fire works on a list of its own and the caller's hits stay as
    // they were.
    void Shoot(std::vector<Engine::RaycastHit> hits, int raycastNumber = 0) { weapon->Fire(hits, raycastNumber); }

    template <typename T>
    size_t CountOf() const {
        // Counts what exists at the moment of the call, so effects whose lifetime has run out are
        // no longer included.
        return Engine::FindObjectsOfType<T>().size();
    }

    Classes::Impl::Gameplay::Game* game = nullptr;
    Weapon* weapon = nullptr;
    // Grows over the whole test. Tests that check one shot at a time clear it between shots.
    std::vector<Enemy*> kills;
};

}  // namespace GameplayTests
