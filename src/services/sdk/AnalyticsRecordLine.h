#pragma once
// The text of one analytics record, a JSON object on one line:
// {"time":<unix seconds>,"session":"<id>","level":<n or null>,"source":"analytics"|"tracker",
//  "event":"<name>","params":{<name>:<value>,... in the order given}}
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "services/sdk/AnalyticsParameter.h"

namespace Classes::Impl::SDK {

struct AnalyticsRecordHeader {
    double Time = 0;  ///< seconds since 1970 (UTC)
    std::string_view Session;
    std::optional<int> Level;
    std::string_view Source;
    std::string_view Event;
};

/// Appends the record and its newline to `out`.
void AppendAnalyticsRecord(std::string& out, const AnalyticsRecordHeader& header,
                           std::span<const AnalyticsParameter> parameters);
/// The wall clock in seconds since 1970.
double AnalyticsClockNow();
/// A new random session id: 16 hexadecimal digits.
std::string NewAnalyticsSessionId();

}  // namespace Classes::Impl::SDK
