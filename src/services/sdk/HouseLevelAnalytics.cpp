/*
 * Turns level progress and custom events into analytics records. LevelTracker stores the level and
 * returns this same object, so the calls chained on it are recorded with that level; the
 * one-argument CustomEvent records without a level. Both paths end in Record, which builds the
 * line and hands it to the sink.
 */
#include "services/sdk/HouseLevelAnalytics.h"

#include "services/sdk/AnalyticsRecordLine.h"

namespace Classes::Impl::SDK {

HouseLevelAnalytics::HouseLevelAnalytics(std::shared_ptr<AnalyticsFileSink> sink_, std::string sessionId_)
    : sink(std::move(sink_)), sessionId(std::move(sessionId_)) {}

ILevelTracker& HouseLevelAnalytics::LevelTracker(int levelNumber) {
    trackedLevel = levelNumber;
    return *this;
}

void HouseLevelAnalytics::CustomEvent(std::string_view name) { Record(std::nullopt, name, std::nullopt); }

ILevelTracker& HouseLevelAnalytics::ProgressionStart() {
    Record(trackedLevel, "progression_start", std::nullopt);
    return *this;
}

ILevelTracker& HouseLevelAnalytics::ProgressionComplete() {
    Record(trackedLevel, "progression_complete", std::nullopt);
    return *this;
}

ILevelTracker& HouseLevelAnalytics::ProgressionFailed() {
    Record(trackedLevel, "progression_failed", std::nullopt);
    return *this;
}

ILevelTracker& HouseLevelAnalytics::CustomEvent(std::string_view name, std::optional<double> value) {
    Record(trackedLevel, name, value);
    return *this;
}

void HouseLevelAnalytics::Record(std::optional<int> level, std::string_view event, std::optional<double> value) {
    // The buffer is a member reused from call to call, so it is emptied first; otherwise the
    // earlier record would stay in front of this one.
    line.clear();
    const AnalyticsRecordHeader header{AnalyticsClockNow(), sessionId, level, "tracker", event};
    if (value) {
        const AnalyticsParameter parameter("value", *value);
        AppendAnalyticsRecord(line, header, std::span(&parameter, 1));
    } else {
        AppendAnalyticsRecord(line, header, {});
    }
    sink->Append(line);
}

}  // namespace Classes::Impl::SDK
