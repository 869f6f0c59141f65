/*
 * Turns each event into one record line and appends it to the shared file sink. The level is
 * remembered between events in lastLevel. That and the reused line are unguarded members, so
 * LogEvent must not run on two threads at once.
 */
#include "services/sdk/HouseAnalyticsService.h"

#include "services/sdk/AnalyticsRecordLine.h"

namespace Classes::Impl::SDK {

HouseAnalyticsService::HouseAnalyticsService(std::shared_ptr<AnalyticsFileSink> sink_, std::string sessionId_)
    : sink(std::move(sink_)), sessionId(std::move(sessionId_)) {}

void HouseAnalyticsService::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    // Done before the record is built, so an event carries its own level. Only an integer value
    // counts; a level given as text or a real number leaves lastLevel as it was.
    for (const AnalyticsParameter& parameter : parameters)
        if (parameter.Name == LevelParameterName())
            if (auto* level = std::get_if<int64_t>(&parameter.Value)) lastLevel = static_cast<int>(*level);
    line.clear();
    AppendAnalyticsRecord(line, {AnalyticsClockNow(), sessionId, lastLevel, "analytics", name}, parameters);
    sink->Append(line);
}

}  // namespace Classes::Impl::SDK
