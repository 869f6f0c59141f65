#include "services/sdk/ICrashReporter.h"

namespace Classes::Impl::SDK {
namespace {

/// Before a session sets one up (tools, tests of other parts) nothing is kept for a report.
class NoCrashReporter final : public ICrashReporter {
public:
    void SetCustomKey(std::string_view, std::string_view) override {}
    void Log(std::string_view) override {}
};

std::shared_ptr<ICrashReporter>& Slot() {
    static std::shared_ptr<ICrashReporter> current = std::make_shared<NoCrashReporter>();
    return current;
}

}  // namespace

ICrashReporter& ICrashReporter::Current() { return *Slot(); }

void ICrashReporter::SetCurrent(std::shared_ptr<ICrashReporter> reporter) {
    Slot() = reporter ? std::move(reporter) : std::make_shared<NoCrashReporter>();
}

}  // namespace Classes::Impl::SDK
