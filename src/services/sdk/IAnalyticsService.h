#pragma once
// The analytics service: named events with typed parameters, sent off the device by the
// platform. The service has its own names for the level-start and level-end events and their
// level, level-name and success parameters.
#include <memory>
#include <span>
#include <string_view>

#include "services/sdk/AnalyticsParameter.h"

namespace Classes::Impl::SDK {

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) = 0;
    /// Hands what is buffered to the transport now (level end, exit).
    virtual void Flush() = 0;

    virtual std::string_view LevelStartEventName() const = 0;
    virtual std::string_view LevelEndEventName() const = 0;
    virtual std::string_view LevelParameterName() const = 0;
    virtual std::string_view LevelNameParameterName() const = 0;
    virtual std::string_view SuccessParameterName() const = 0;

    /// The service in use; without one set, a service that keeps nothing.
    static IAnalyticsService& Current();
    /// Replaces the service (a session, tests); null restores the one that keeps nothing.
    static void SetCurrent(std::shared_ptr<IAnalyticsService> service);
};

}  // namespace Classes::Impl::SDK
