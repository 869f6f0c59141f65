#pragma once
// Floats as text that reads back bit for bit: finite values in the shortest form that rounds
// back to the same float ("0.1", "-0", "1e-45"); non-finite values, which JSON numbers cannot
// hold, as the strings "Infinity", "-Infinity", "NaN" (the default quiet NaN) or
// "NaN:xxxxxxxx" (any other NaN, its bits in hex).
#include <string>
#include <string_view>

namespace Classes::Impl::Gameplay::FloatText {

/// Appends a finite value as a JSON number, any other as a quoted JSON string.
void AppendJson(std::string& out, float value);
/// Parses a JSON number's text into the nearest float; false when the text is not a number
/// or lies outside the float range.
bool ParseNumber(std::string_view text, float& value);
/// Parses one of the non-finite names above; false otherwise.
bool ParseNonFinite(std::string_view text, float& value);

}  // namespace Classes::Impl::Gameplay::FloatText
