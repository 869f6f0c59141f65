/*
 * Builds the JSON line of one analytics record by appending to the caller's string, and supplies
 * the time and session id that go into it. AppendAnalyticsRecord writes the fixed header fields,
 * then passes each parameter through AppendValue, which picks the form by the stored type. Names
 * and texts go through AppendJsonString, so they are not pasted in raw.
 */
#include "services/sdk/AnalyticsRecordLine.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <iterator>
#include <random>

#include "engine/JsonText.h"

namespace Classes::Impl::SDK {
namespace {

using Engine::AppendJsonString;

void AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";  // JSON has no infinity or NaN
        return;
    }
    // A float parameter is written as the float it was (59.8, not 59.799999237060547).
    if (const float narrow = static_cast<float>(value); static_cast<double>(narrow) == value)
        fmt::format_to(std::back_inserter(out), "{}", narrow);
    else
        fmt::format_to(std::back_inserter(out), "{}", value);
}

void AppendValue(std::string& out, const AnalyticsParameter::ValueType& value) {
    if (auto* integer = std::get_if<int64_t>(&value))
        fmt::format_to(std::back_inserter(out), "{}", *integer);
    else if (auto* real = std::get_if<double>(&value))
        AppendNumber(out, *real);
    else
        AppendJsonString(out, std::get<std::string>(value));
}

}  // namespace

void AppendAnalyticsRecord(std::string& out, const AnalyticsRecordHeader& header,
                           std::span<const AnalyticsParameter> parameters) {
    // Doubled braces stand for one brace in a format string. The time keeps milliseconds: 12.5 is
    // written as 12.500.
    fmt::format_to(std::back_inserter(out), "{{\"time\":{:.3f},\"session\":", header.Time);
    AppendJsonString(out, header.Session);
    out += ",\"level\":";
    if (header.Level)
        fmt::format_to(std::back_inserter(out), "{}", *header.Level);
    else
        out += "null";
    out += ",\"source\":";
    AppendJsonString(out, header.Source);
    out += ",\"event\":";
    AppendJsonString(out, header.Event);
    out += ",\"params\":{";
    bool first = true;
    // Parameters are written as given, so a name that occurs twice appears twice.
    for (const AnalyticsParameter& parameter : parameters) {
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, parameter.Name);
        out += ':';
        AppendValue(out, parameter.Value);
    }
    // Plain text, not a format string: one brace closes the parameters, the other the record.
    out += "}}\n";
}

double AnalyticsClockNow() {
    using namespace std::chrono;
    // This is the wall clock, so later records can carry earlier times when the system clock is
    // set back.
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string NewAnalyticsSessionId() {
    std::random_device device;
    std::mt19937_64 generator((uint64_t{device()} << 32) ^ device() ^
                              static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // Zero-padded, so a small number such as 255 still gives 16 digits: 00000000000000ff.
    return fmt::format("{:016x}", generator());
}

}  // namespace Classes::Impl::SDK
