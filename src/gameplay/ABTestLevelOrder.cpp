/*
 * Looks up a replacement map name by level number.
 */
#include "gameplay/ABTestLevelOrder.h"

#include "services/sdk/RemoteConfig.h"

namespace Classes::Impl::Gameplay {

std::string ABTestLevelOrder::GetABTestMapNameIfNeeded(int levelNumber) const {
    bool enabled = TestInEditor || SDK::RemoteConfig::GetString("ab_lvl_order", "dflt") == "env";
    // Numbers count from zero: with three names, 2 gives the last and 3 gives empty.
    if (!enabled || levelNumber < 0 || levelNumber >= static_cast<int>(reorderedLevels.size())) return {};
    return reorderedLevels[static_cast<size_t>(levelNumber)];
}

}  // namespace Classes::Impl::Gameplay
