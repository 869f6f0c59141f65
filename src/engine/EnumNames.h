#pragma once
// Names of enumeration members, for loading authored files, persistent values and traces.
// Declare next to the enumeration, at global namespace scope:
//   RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::GameState, "BeforePlay", "Playing", "Failed", "Finished")
// The names belong to the values 0, 1, 2, ... in order.
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace Engine {

template <typename E>
struct EnumNames;  // specialised by RAILSHOT_ENUM_NAMES

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

template <NamedEnum E>
std::span<const std::string_view> EnumNameList() {
    return std::span<const std::string_view>(EnumNames<E>::names);
}

template <NamedEnum E>
std::string_view EnumName(E value) {
    auto names = EnumNameList<E>();
    auto index = static_cast<size_t>(value);
    return index < names.size() ? names[index] : std::string_view{};
}

template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    auto names = EnumNameList<E>();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace Engine

#define RAILSHOT_ENUM_NAMES(Type, ...)                                    \
    template <>                                                           \
    struct Engine::EnumNames<Type> {                                      \
        static constexpr std::string_view names[] = {__VA_ARGS__};        \
    }
