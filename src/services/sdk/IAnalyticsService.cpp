/*
 * Holds the one analytics service that Current() hands out. The slot starts with a service that
 * drops events but still answers with usable event and parameter names, so callers can log without
 * checking whether one was set.
 */
#include "services/sdk/IAnalyticsService.h"

namespace Classes::Impl::SDK {
namespace {

/// Before a session sets one up (tools, tests of other parts) events go nowhere.
class NoAnalyticsService final : public IAnalyticsService {
public:
    void LogEvent(std::string_view, std::span<const AnalyticsParameter>) override {}
    void Flush() override {}
    std::string_view LevelStartEventName() const override { return "level_start"; }
    std::string_view LevelEndEventName() const override { return "level_end"; }
    std::string_view LevelParameterName() const override { return "level"; }
    std::string_view LevelNameParameterName() const override { return "level_name"; }
    std::string_view SuccessParameterName() const override { return "success"; }
};

std::shared_ptr<IAnalyticsService>& Slot() {
    static std::shared_ptr<IAnalyticsService> current = std::make_shared<NoAnalyticsService>();
    return current;
}

}  // namespace

IAnalyticsService& IAnalyticsService::Current() { return *Slot(); }

// Replacing the service may destroy the old one, so a reference taken from Current() earlier must
// not be used after this call.
void IAnalyticsService::SetCurrent(std::shared_ptr<IAnalyticsService> service) {
    Slot() = service ? std::move(service) : std::make_shared<NoAnalyticsService>();
}

}  // namespace Classes::Impl::SDK
