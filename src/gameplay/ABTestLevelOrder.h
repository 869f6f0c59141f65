#pragma once
// An alternative order of the first levels, used when the remote value "ab_lvl_order" is "env".
#include <string>
#include <vector>

#include "core/SingletonBehaviour.h"

namespace Classes::Impl::Gameplay {

class ABTestLevelOrder final : public Core::SingletonBehaviour<ABTestLevelOrder> {
    RAILSHOT_TYPE(ABTestLevelOrder, "Classes.Impl.Gameplay.ABTestLevelOrder")

public:
    std::vector<std::string> reorderedLevels;
    bool TestInEditor = false;

    /// The reordered map name of the level, or empty when the test does not apply.
    std::string GetABTestMapNameIfNeeded(int levelNumber) const;

    void Visit(Engine::FieldVisitor& v) override {
        v("reorderedLevels", reorderedLevels);
        v("TestInEditor", TestInEditor);
    }
};

}  // namespace Classes::Impl::Gameplay
