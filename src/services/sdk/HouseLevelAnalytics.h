#pragma once
// The desktop publisher SDK's level analytics: progression and custom events become records of
// the analytics file (source "tracker"), named "progression_start", "progression_complete",
// "progression_failed" or the custom event's name, with a "value" parameter when one is given.
#include <memory>
#include <optional>
#include <string>

#include "services/sdk/AnalyticsFileSink.h"
#include "services/sdk/ILevelAnalytics.h"

namespace Classes::Impl::SDK {

class HouseLevelAnalytics final : public ILevelAnalytics, private ILevelTracker {
public:
    HouseLevelAnalytics(std::shared_ptr<AnalyticsFileSink> sink, std::string sessionId);

    ILevelTracker& LevelTracker(int levelNumber) override;
    void CustomEvent(std::string_view name) override;

private:
    ILevelTracker& ProgressionStart() override;
    ILevelTracker& ProgressionComplete() override;
    ILevelTracker& ProgressionFailed() override;
    ILevelTracker& CustomEvent(std::string_view name, std::optional<double> value) override;
    void Record(std::optional<int> level, std::string_view event, std::optional<double> value);

    std::shared_ptr<AnalyticsFileSink> sink;
    std::string sessionId;
    int trackedLevel = 0;
    std::string line;
};

}  // namespace Classes::Impl::SDK
