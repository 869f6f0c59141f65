/*
 * Writing splits on the kind of value: finite floats become bare JSON numbers, infinities and NaNs
 * become quoted strings. Reading has one parser for each of the two forms, and ParseNonFinite
 * expects the string's contents without the quotes. Both parsers may have written to value before
 * they return false, so a caller uses it only after true.
 */
#include "gameplay/FloatText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace Classes::Impl::Gameplay::FloatText {
namespace {

// AppendJson and ParseNonFinite must agree on this pattern, since the plain text "NaN" carries no
// bits of its own.
constexpr uint32_t DefaultNaNBits = 0x7fc00000u;

}  // namespace

void AppendJson(std::string& out, float value) {
    char buffer[32];
    if (std::isfinite(value)) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.append(buffer, result.ptr);
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    uint32_t bits = std::bit_cast<uint32_t>(value);
    if (bits == DefaultNaNBits) {
        out += "\"NaN\"";
        return;
    }
    // The hex takes eight digits, the length ParseNonFinite demands: bits 0xffc00000 become
    // "NaN:ffc00000".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, bits, 16);
    out += "\"NaN:";
    out.append(8 - static_cast<size_t>(result.ptr - buffer), '0');
    out.append(buffer, result.ptr);
    out += '"';
}

bool ParseNumber(std::string_view text, float& value) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Values below the smallest denormal round to a signed zero; only overflow is an error.
        double wide = 0;
        // The wider type tells too small from too large: "-1e-50" reads as a tiny double and gives
        // -0, while "1e39" exceeds 1 and fails.
        auto again = std::from_chars(text.data(), end, wide);
        if (again.ptr != end || again.ec != std::errc{} || std::abs(wide) > 1.0) return false;
        value = std::signbit(wide) ? -0.0f : 0.0f;
        return true;
    }
    // The whole text must be used up, so "1.5x" is refused.
    return result.ec == std::errc{} && result.ptr == end;
}

bool ParseNonFinite(std::string_view text, float& value) {
    if (text == "Infinity") value = std::numeric_limits<float>::infinity();
    else if (text == "-Infinity") value = -std::numeric_limits<float>::infinity();
    else if (text == "NaN") value = std::bit_cast<float>(DefaultNaNBits);
    else if (text.size() == 12 && text.substr(0, 4) == "NaN:") {
        uint32_t bits = 0;
        auto result = std::from_chars(text.data() + 4, text.data() + text.size(), bits, 16);
        if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return false;
        value = std::bit_cast<float>(bits);
        // Hex that spells an ordinary number or an infinity is refused: "NaN:3f800000" would be
        // 1.0.
        if (!std::isnan(value)) return false;
    } else {
        return false;
    }
    return true;
}

}  // namespace Classes::Impl::Gameplay::FloatText
