#pragma once
// Authored label formats: "{0}" in a format is replaced by a value wherever it stands; any
// other brace is kept as text, so a designer's format can never fail to format.
#include <string>
#include <string_view>

namespace Engine {

inline std::string FormatText(std::string format, std::string_view value) {
    for (auto at = format.find("{0}"); at != std::string::npos; at = format.find("{0}", at + value.size()))
        format.replace(at, 3, value);
    return format;
}

inline std::string FormatText(std::string format, int value) { return FormatText(std::move(format), std::to_string(value)); }

}  // namespace Engine
