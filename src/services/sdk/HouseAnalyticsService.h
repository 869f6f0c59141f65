#pragma once
// The desktop analytics service: every event becomes a record of the analytics file (source
// "analytics"). A record's level is its level parameter, or the last level an event carried.
#include <memory>
#include <optional>
#include <string>

#include "services/sdk/AnalyticsFileSink.h"
#include "services/sdk/IAnalyticsService.h"

namespace Classes::Impl::SDK {

class HouseAnalyticsService final : public IAnalyticsService {
public:
    HouseAnalyticsService(std::shared_ptr<AnalyticsFileSink> sink, std::string sessionId);

    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;
    void Flush() override { sink->Flush(); }

    std::string_view LevelStartEventName() const override { return "level_start"; }
    std::string_view LevelEndEventName() const override { return "level_end"; }
    std::string_view LevelParameterName() const override { return "level"; }
    std::string_view LevelNameParameterName() const override { return "level_name"; }
    std::string_view SuccessParameterName() const override { return "success"; }

private:
    std::shared_ptr<AnalyticsFileSink> sink;
    std::string sessionId;
    std::optional<int> lastLevel;
    std::string line;  // reused, so that recording does not allocate once it has grown
};

}  // namespace Classes::Impl::SDK
