#pragma once
// The publisher SDK's level analytics: a progression tracker per level number and custom
// events by name.
#include <memory>
#include <optional>
#include <string_view>

namespace Classes::Impl::SDK {

class ILevelTracker {
public:
    virtual ~ILevelTracker() = default;
    virtual ILevelTracker& ProgressionStart() = 0;
    virtual ILevelTracker& ProgressionComplete() = 0;
    virtual ILevelTracker& ProgressionFailed() = 0;
    virtual ILevelTracker& CustomEvent(std::string_view name, std::optional<double> value = std::nullopt) = 0;
};

class ILevelAnalytics {
public:
    virtual ~ILevelAnalytics() = default;
    /// The tracker of a level; valid until the next call.
    virtual ILevelTracker& LevelTracker(int levelNumber) = 0;
    /// A custom event outside any level.
    virtual void CustomEvent(std::string_view name) = 0;

    /// The SDK in use; without one set, one that keeps nothing.
    static ILevelAnalytics& Current();
    /// Replaces the SDK (a session, tests); null restores the one that keeps nothing.
    static void SetCurrent(std::shared_ptr<ILevelAnalytics> sdk);
};

}  // namespace Classes::Impl::SDK
