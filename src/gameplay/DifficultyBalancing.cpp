/*
 * Picks the difficulty tier by name at Awake and again whenever the remote configuration is
 * updated, then passes the tier's enemy health settings on. CurrentTier can be asked for earlier,
 * as it makes the choice itself when none has been made.
 */
#include "gameplay/DifficultyBalancing.h"

#include <algorithm>
#include <cctype>

#include "gameplay/EnemyHealthManager.h"
#include "services/sdk/RemoteConfig.h"

namespace Classes::Impl::Gameplay {
namespace {
// The casts matter: tolower is undefined for negative values, which a plain char may hold.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

void DifficultyBalancing::Visit(Engine::FieldVisitor& v) {
    v("TestTierHealth", TestTierHealth);
    v("Tiers", Tiers);
}

void DifficultyBalancing::Awake() {
    UpdateCurrentTiler();
    SDK::RemoteConfig::Updated.Add(this, &DifficultyBalancing::UpdateCurrentTiler);
}

void DifficultyBalancing::OnDestroy() { SDK::RemoteConfig::Updated.Remove(this, &DifficultyBalancing::UpdateCurrentTiler); }

const DifficultyTier& DifficultyBalancing::CurrentTier() {
    if (!currentTier) UpdateCurrentTiler();
    return *currentTier;
}

void DifficultyBalancing::UpdateCurrentTiler() {
    std::string name = SDK::RemoteConfig::GetString("ab_diff", DefaultTierName);
    // A test name set in the scene overrides the remote one.
    if (!TestTierHealth.empty()) name = TestTierHealth;
    if (Tiers.empty()) {
        // The tier list must not be empty; fall back to a neutral tier rather than fail.
        currentTier = DifficultyTier{};
        return;
    }
    auto it = std::find_if(Tiers.begin(), Tiers.end(), [&](const DifficultyTier& t) { return EqualsIgnoringCase(t.Name, name); });
    // An unknown name falls back to the first tier, so the order of the list matters. The tier is
    // copied, not referenced.
    currentTier = it != Tiers.end() ? *it : Tiers.front();
    if (currentTier->HasCustomEnemyHealthSetup)
        EnemyHealthManager::Instance().ApplySetup(currentTier->CustomEnemyHealthSetup);
    else
        EnemyHealthManager::ResetInstance();
}

}  // namespace Classes::Impl::Gameplay
