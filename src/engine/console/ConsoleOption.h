#pragma once
// One entry of the debug console: a value it shows and edits through a getter and a setter
// (read every time it is drawn, so it shows the live value), a choice among names, or a button.
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace Engine {

template <typename T>
struct OptionAccess {
    std::function<T()> get;
    std::function<void(T)> set;
};

struct ChoiceAccess {
    std::vector<std::string> names;
    std::function<int()> get;  // index into names
    std::function<void(int)> set;
};

struct ButtonAction {
    std::function<void()> press;
};

struct ConsoleOption {
    std::string name;
    std::string category;
    int sortPriority = 0;
    std::variant<OptionAccess<bool>, OptionAccess<int>, OptionAccess<float>, OptionAccess<double>,
                 OptionAccess<std::string>, ChoiceAccess, ButtonAction>
        access;

    bool IsButton() const { return std::holds_alternative<ButtonAction>(access); }
    /// The current value as text ("true", "12", "0.5", the choice's name; empty for buttons).
    std::string ValueText() const;
    /// Sets the value from text; false when the text does not fit the type.
    bool SetFromText(const std::string& text) const;
    /// Presses a button; false for other options.
    bool Press() const;
};

}  // namespace Engine
