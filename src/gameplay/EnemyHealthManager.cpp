/*
 * Turns an enemy's authored tier, its identifier and the level number into a health amount.
 * GenerateHealthAmount first decides whether a default-tier enemy is promoted, using the curve
 * from PromotionCurve, then HealthOfTier picks a value in the tier's range. Both steps draw from
 * RandomForEnemy, which depends on nothing but its arguments, so equal inputs and settings give
 * equal health. The settings live in one working copy per runtime, which the first call of
 * Instance creates.
 */
#include "gameplay/EnemyHealthManager.h"

#include <cstdint>
#include <random>

#include "core/CrossSession.h"
#include "engine/DebugConsoleOptions.h"
#include "engine/Instantiate.h"
#include "engine/PerRuntime.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "gameplay/AuthoringMode.h"
#include "gameplay/Enemy.h"

namespace Classes::Impl::Gameplay {
namespace {
// FNV-1a: the same value for the same text on every platform and run.
uint32_t StableHash(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (char c : text) {
        // The cast matters because the sign of plain char differs between platforms: a byte of
        // 0x80 or more could otherwise be sign-extended and change the upper bits of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// Static storage, because PromotionCurve hands the curve out by reference.
const LevelCurve& AlwaysCurve() {
    static const LevelCurve always = LevelCurve::Constant(1);
    return always;
}
}  // namespace

void EnemyHealthManager::Visit(Engine::FieldVisitor& v) {
    v("HostageMinLevel", HostageMinLevel);
    v("HighHealthAlways", HighHealthAlways);
    v("DefaultTierHealth", DefaultTierHealth);
    v("HighTierHealth", HighTierHealth);
    v("VeryHighTierHelath", VeryHighTierHelath);
    v("TestIncrease", TestIncrease);
    v("MinIncreaseLevel", MinIncreaseLevel);
    v("IncreaseLowPrbByLevel", IncreaseLowPrbByLevel);
    v("IncreaseHighPrbByLevel", IncreaseHighPrbByLevel);
}

std::unique_ptr<EnemyHealthManager>& EnemyHealthManager::InstanceSlot() {
    // Each runtime reads its own asset (its content folder) and keeps its own changes.
    static constinit const Engine::PerRuntime<std::unique_ptr<EnemyHealthManager>> instance{};
    return instance.Get();
}

EnemyHealthManager& EnemyHealthManager::Instance() {
    if (!InstanceSlot()) ResetInstance();
    return *InstanceSlot();
}

// Starts from the defaults and copies over what Visit lists, so a field left out of Visit would
// keep its default whatever the asset holds. The old copy is destroyed here: a reference taken
// from Instance earlier must not be used afterwards.
void EnemyHealthManager::ResetInstance() {
    auto copy = std::make_unique<EnemyHealthManager>();
    std::shared_ptr<EnemyHealthManager> asset;
    if (Engine::Runtime::HasCurrent())
        asset = Engine::Runtime::Current().GetResources().LoadAsset<EnemyHealthManager>(ResourcePath, false);
    if (asset)
        Engine::CopyVisitedFields(asset.get(), copy.get(),
                                  [](void* o, Engine::FieldVisitor& v) { static_cast<EnemyHealthManager*>(o)->Visit(v); });
    InstanceSlot() = std::move(copy);
}

void EnemyHealthManager::PublishTuning(Engine::IDebugConsoleOptions* console) {
    if (!console) return;
    // Both lambdas ask for Instance on each use instead of keeping a reference, so the switch
    // still works after ResetInstance has replaced the copy.
    console->AddSwitch(
        "EnemyHealthManager", "HighHealthAlways", 0, [] { return Instance().HighHealthAlways; },
        [](bool value) { Instance().HighHealthAlways = value; });
}

void EnemyHealthManager::ApplySetup(const EnemyHealthManagerSetup& setup) {
    HighTierHealth = setup.HighTierHealth;
    VeryHighTierHelath = setup.VeryHighTierHelath;
    MinIncreaseLevel = setup.MinIncreaseLevel;
    IncreaseHighPrbByLevel = setup.IncreaseHighPrbByLevel;
    IncreaseLowPrbByLevel = setup.IncreaseLowPrbByLevel;
}

// Seeds a new generator on each call and discards all draws but the last: tryNumber 3 makes four
// draws and uses the fourth, while zero or less uses the first. Dividing by 2^32 maps a draw to
// [0, 1), so 0.5 in the range 150 to 250 gives 200. The scaling is done by hand because the
// results of the standard distributions may differ between libraries.
float EnemyHealthManager::RandomForEnemy(std::string_view guid, float min, float max, int tryNumber) {
    std::mt19937 generator(StableHash(guid));
    const int draws = tryNumber > 0 ? tryNumber + 1 : 1;
    double d = 0;
    for (int i = 0; i < draws; ++i) d = static_cast<double>(generator()) / 4294967296.0;
    return static_cast<float>(d * (static_cast<double>(max) - min) + min);
}

// The global switch wins over the enemy's own setting. The result refers to a member or to the
// static curve, so it must not outlive this manager.
const LevelCurve& EnemyHealthManager::PromotionCurve(const EnemyHealthData& data) const {
    if (HighHealthAlways) return AlwaysCurve();
    switch (data.IncreaseTierProbability) {
        case HealthTierIncreaseProbability::High: return IncreaseHighPrbByLevel;
        case HealthTierIncreaseProbability::Always: return AlwaysCurve();
        case HealthTierIncreaseProbability::Low: break;
    }
    return IncreaseLowPrbByLevel;
}

int EnemyHealthManager::HealthOfTier(HealthTier tier, std::string_view guid, int tryNumber) const {
    const HealthRange* range = tier == HealthTier::VeryHigh ? &VeryHighTierHelath
                               : tier == HealthTier::High   ? &HighTierHealth
                                                            : nullptr;
    if (!range) return DefaultTierHealth;
    // The fraction is cut off: 249.9 from a range of 150 to 250 becomes 249.
    return static_cast<int>(RandomForEnemy(guid, static_cast<float>(range->Min), static_cast<float>(range->Max), tryNumber));
}

int EnemyHealthManager::GenerateHealthAmount(const EnemyHealthData& data, std::string_view guid, int levelNumber) const {
    // Reserves two draw numbers per level, so that neighbouring levels and the two decisions do
    // not share a draw. At level 10 number 20 decides the promotion and 21 the health; level 11
    // starts at 22. An enemy authored above the default tier skips the promotion and uses number
    // 20 for its health.
    int tryNumber = 2 * levelNumber;
    HealthTier tier = data.Tier;
    if (tier == HealthTier::Default) {
        if (!data.CanIncreaseTier && !HighHealthAlways) return DefaultTierHealth;
        const float p = PromotionCurve(data).Evaluate(static_cast<float>(levelNumber));
        // HighHealthAlways lifts the minimum level as well as the CanIncreaseTier condition above.
        // With p at 0.3, a draw of 0.25 promotes and one of 0.3 does not.
        const bool drawn = (levelNumber >= MinIncreaseLevel || HighHealthAlways) && RandomForEnemy(guid, 0, 1, tryNumber) < p;
        if (!drawn && !(AuthoringMode::IsActive() && TestIncrease)) return DefaultTierHealth;
        ++tryNumber;
        tier = data.IncreaseTo;
    }
    return HealthOfTier(tier, guid, tryNumber);
}

int EnemyHealthManager::GenerateHealthAmountForEnemy(const Enemy& enemy) const {
    return GenerateHealthAmount(enemy.HealthData, enemy.Guid(), Core::CrossSession::LevelNumber().Value());
}

// Compares amounts, not tiers. With the default settings the two agree, since 100 lies below both
// ranges, which start at 150 and 250.
bool EnemyHealthManager::IsDefaultTierHealth(const Enemy& enemy) const { return enemy.MaxHealth() == DefaultTierHealth; }

}  // namespace Classes::Impl::Gameplay
