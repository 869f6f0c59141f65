/*
 * Converts persistent values to and from stored text and words the log lines for text or numbers
 * that cannot be used as they stand. Writers and readers form pairs, so a reader accepts what the
 * writer of its type produces. A reader returns nothing on bad text and leaves the logging and the
 * default to its caller.
 */
#include "core/CrossSessionValue.h"

#include "engine/Log.h"

#include <algorithm>
#include <cctype>

namespace Classes::Core::CrossSessionText {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The casts matter because tolower is undefined for negative char values other than EOF.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

template <typename Number>
std::optional<Number> ReadWhole(std::string_view text) {
    Number value{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing "12abc" succeeds but stops at the "a", so the end pointer is checked too. Empty
    // text, a leading space or plus sign, and 3000000000 read as int32_t all give nothing.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string Write(int32_t value) { return std::to_string(value); }

std::string Write(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // No terminator is written, so the length comes from the end pointer; 0.1f gives the three
    // characters "0.1".
    return std::string(buffer, result.ptr);
}

std::string Write(bool value) { return value ? "True" : "False"; }

std::optional<int32_t> ReadInt(std::string_view text) { return ReadWhole<int32_t>(text); }

std::optional<float> ReadFloat(std::string_view text) { return ReadWhole<float>(text); }

std::optional<bool> ReadBool(std::string_view text) {
    if (EqualsIgnoringCase(text, "true")) return true;
    if (EqualsIgnoringCase(text, "false")) return false;
    return std::nullopt;
}

void ReportUnreadable(std::string_view key, std::string_view text, std::string_view expected) {
    Engine::Log::Error("Persistent value {}: stored text \"{}\" is not {}; using the default", key, text, expected);
}

void ReportNotText(std::string_view key) {
    Engine::Log::Error("Persistent value {}: the store holds a number, not text; using the default", key);
}

void ReportOutOfBounds(std::string_view key, std::string_view text, std::string_view used) {
    Engine::Log::Error("Persistent value {}: stored number {} is out of range; using {}", key, text, used);
}

void ReportWriteOutOfBounds(std::string_view key, std::string_view written, std::string_view used) {
    Engine::Log::Warning("Persistent value {}: {} is out of range; keeping {}", key, written, used);
}

}  // namespace Classes::Core::CrossSessionText
