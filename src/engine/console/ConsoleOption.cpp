/*
 * Converts a console option to and from text and presses its button. Each method looks at which
 * alternative the access variant holds and goes through that alternative's callbacks, so no value
 * is stored here. Text that does not fit is refused before any setter runs.
 */
#include "engine/console/ConsoleOption.h"

#include <charconv>
#include <fmt/format.h>

namespace Engine {
namespace {

// The whole text must be used up: "12" parses as an int, while "12px", "1.5" and " 12" fail. A
// number outside the type's range fails too, through r.ec.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

std::string ConsoleOption::ValueText() const {
    // std::visit needs an overload for each alternative, so a type added to the variant needs one
    // here and in Setter.
    struct {
        std::string operator()(const OptionAccess<bool>& a) const { return a.get() ? "true" : "false"; }
        std::string operator()(const OptionAccess<int>& a) const { return std::to_string(a.get()); }
        std::string operator()(const OptionAccess<float>& a) const { return fmt::format("{}", a.get()); }
        std::string operator()(const OptionAccess<double>& a) const { return fmt::format("{}", a.get()); }
        std::string operator()(const OptionAccess<std::string>& a) const { return a.get(); }
        std::string operator()(const ChoiceAccess& a) const {
            int i = a.get();
            // An index outside the names shows as its number, for example 7 with three names.
            return i >= 0 && size_t(i) < a.names.size() ? a.names[size_t(i)] : std::to_string(i);
        }
        std::string operator()(const ButtonAction&) const { return {}; }
    } text;
    return std::visit(text, access);
}

bool ConsoleOption::SetFromText(const std::string& value) const {
    struct Setter {
        const std::string& v;
        bool operator()(const OptionAccess<bool>& a) const {
            if (v != "true" && v != "false") return false;
            a.set(v == "true");
            return true;
        }
        bool operator()(const OptionAccess<int>& a) const {
            int x;
            return ParseNumber(v, x) ? (a.set(x), true) : false;
        }
        bool operator()(const OptionAccess<float>& a) const {
            float x;
            return ParseNumber(v, x) ? (a.set(x), true) : false;
        }
        bool operator()(const OptionAccess<double>& a) const {
            double x;
            return ParseNumber(v, x) ? (a.set(x), true) : false;
        }
        bool operator()(const OptionAccess<std::string>& a) const {
            a.set(v);
            return true;
        }
        bool operator()(const ChoiceAccess& a) const {
            // With duplicate names the first index is set.
            for (size_t i = 0; i < a.names.size(); ++i)
                if (a.names[i] == v) return a.set(int(i)), true;
            return false;
        }
        bool operator()(const ButtonAction&) const { return false; }
    };
    return std::visit(Setter{value}, access);
}

bool ConsoleOption::Press() const {
    auto* button = std::get_if<ButtonAction>(&access);
    // Calling an empty std::function would throw, so a button without an action counts as not
    // pressed.
    if (!button || !button->press) return false;
    button->press();
    return true;
}

}  // namespace Engine
