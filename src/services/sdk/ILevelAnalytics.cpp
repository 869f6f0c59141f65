/*
 * Holds the one level-analytics object that Current() hands out, starting with one that ignores
 * what it is told. SetCurrent() may destroy the previous object, so references should be fetched
 * again afterwards.
 */
#include "services/sdk/ILevelAnalytics.h"

namespace Classes::Impl::SDK {
namespace {

/// Before a session sets one up (tools, tests of other parts) progress goes nowhere.
class NoLevelAnalytics final : public ILevelAnalytics, public ILevelTracker {
public:
    // The same object plays the tracker too, so chained calls such as
    // LevelTracker(3).ProgressionStart() work without a null check.
    ILevelTracker& LevelTracker(int) override { return *this; }
    void CustomEvent(std::string_view) override {}
    ILevelTracker& ProgressionStart() override { return *this; }
    ILevelTracker& ProgressionComplete() override { return *this; }
    ILevelTracker& ProgressionFailed() override { return *this; }
    ILevelTracker& CustomEvent(std::string_view, std::optional<double>) override { return *this; }
};

std::shared_ptr<ILevelAnalytics>& Slot() {
    static std::shared_ptr<ILevelAnalytics> current = std::make_shared<NoLevelAnalytics>();
    return current;
}

}  // namespace

ILevelAnalytics& ILevelAnalytics::Current() { return *Slot(); }

void ILevelAnalytics::SetCurrent(std::shared_ptr<ILevelAnalytics> sdk) {
    Slot() = sdk ? std::move(sdk) : std::make_shared<NoLevelAnalytics>();
}

}  // namespace Classes::Impl::SDK
