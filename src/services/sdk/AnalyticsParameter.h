/*
 * Stores an event parameter as one of three types, whatever the caller passes. An int is widened
 * to int64_t, and a float to double without loss, which lets AppendNumber recognise it later. The
 * int overload is needed: without it an int argument would be ambiguous.
 */
#pragma once
// One named, typed parameter of an analytics event.
#include <cstdint>
#include <string>
#include <variant>

namespace Classes::Impl::SDK {

struct AnalyticsParameter {
    using ValueType = std::variant<int64_t, double, std::string>;

    std::string Name;
    ValueType Value;

    AnalyticsParameter(std::string name, int value) : Name(std::move(name)), Value(int64_t{value}) {}
    AnalyticsParameter(std::string name, int64_t value) : Name(std::move(name)), Value(value) {}
    AnalyticsParameter(std::string name, float value) : Name(std::move(name)), Value(double{value}) {}
    AnalyticsParameter(std::string name, double value) : Name(std::move(name)), Value(value) {}
    AnalyticsParameter(std::string name, std::string value) : Name(std::move(name)), Value(std::move(value)) {}
    // The text must not be null, as std::string is built from it directly.
    AnalyticsParameter(std::string name, const char* value) : Name(std::move(name)), Value(std::string(value)) {}
};

}  // namespace Classes::Impl::SDK
