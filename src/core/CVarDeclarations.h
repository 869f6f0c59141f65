#pragma once
// How a class declares itself a tuning container (C++ has no attributes): a static function
// lists its variables (fields or getter/setter pairs) and buttons (methods without parameters):
//
//     static void DeclareTuning(CVarDeclarations<Game>& d) {
//         d.Variable("LevelNumber", &Game::LevelNumber).Button("PlayMap", &Game::PlayMap);
//     }
//     CVars::RegisterContainer<Game>();   // once, with the type registration
//
// Variables of an enumeration, int, std::string, float, double or bool become options; other
// types are accepted and get none. Methods with parameters are accepted and make no button.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/console/ConsoleOption.h"

namespace Classes::Core {

/// The marker of a tuning variable: optional display name (the member's name by default).
struct CVarAttribute {
    std::string CustomName;
};

/// One declared variable of a container class, able to make console options for an object.
struct CVarMember {
    std::string name;
    CVarAttribute attribute;
    /// The option's value access for a live object; none for types the console does not show.
    std::function<std::optional<decltype(Engine::ConsoleOption::access)>(Engine::Ref<Engine::Component>)> makeAccess;
};

struct CButtonMember {
    std::string name;
    std::function<void(Engine::Component&)> invoke;
};

/// Everything declared for one container class.
struct CVarClassDeclaration {
    std::vector<CVarMember> variables;
    std::vector<CButtonMember> buttons;
};

template <typename T>
class CVarDeclarations {
public:
    explicit CVarDeclarations(CVarClassDeclaration& out) : out(out) {}

    template <typename V>
    CVarDeclarations& Variable(std::string_view name, V T::*member, CVarAttribute attribute = {}) {
        return Add<V>(name, std::move(attribute), [member](T& o) { return o.*member; },
                      [member](T& o, V v) { o.*member = std::move(v); });
    }

    template <typename V, typename S>
    CVarDeclarations& Property(std::string_view name, V (T::*get)() const, void (T::*set)(S), CVarAttribute attribute = {}) {
        using Value = std::remove_cvref_t<V>;
        return Add<Value>(name, std::move(attribute), [get](T& o) { return Value((o.*get)()); },
                          [set](T& o, Value v) { (o.*set)(std::move(v)); });
    }

    template <typename R, typename... Args>
    CVarDeclarations& Button(std::string_view name, R (T::*method)(Args...)) {
        if constexpr (sizeof...(Args) == 0)
            out.buttons.push_back({std::string(name), [method](Engine::Component& o) { (static_cast<T&>(o).*method)(); }});
        return *this;
    }

private:
    template <typename V, typename Get, typename Set>
    CVarDeclarations& Add(std::string_view name, CVarAttribute attribute, Get get, Set set) {
        CVarMember m{std::string(name), std::move(attribute), {}};
        m.makeAccess = [get, set](Engine::Ref<Engine::Component> ref)
            -> std::optional<decltype(Engine::ConsoleOption::access)> {
            auto object = [ref]() -> T* { return static_cast<T*>(ref.Get()); };
            if constexpr (std::is_enum_v<V> && Engine::NamedEnum<V>) {
                Engine::ChoiceAccess choice;
                for (auto n : Engine::EnumNameList<V>()) choice.names.emplace_back(n);
                choice.get = [object, get] { T* o = object(); return o ? int(get(*o)) : 0; };
                choice.set = [object, set](int i) { if (T* o = object()) set(*o, static_cast<V>(i)); };
                return choice;
            } else if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, int> || std::is_same_v<V, float> ||
                                 std::is_same_v<V, double> || std::is_same_v<V, std::string>) {
                return Engine::OptionAccess<V>{[object, get] { T* o = object(); return o ? V(get(*o)) : V{}; },
                                               [object, set](V v) { if (T* o = object()) set(*o, std::move(v)); }};
            } else {
                (void)object;
                return std::nullopt;
            }
        };
        out.variables.push_back(std::move(m));
        return *this;
    }

    CVarClassDeclaration& out;
};

}  // namespace Classes::Core
