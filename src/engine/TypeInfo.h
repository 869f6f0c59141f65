#pragma once
// Run-time type information for components and assets: the authored name, a factory,
// the execution order and which per-frame hooks a type overrides. Types register by name
// in the TypeRegistry so that authored files can name them.
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class Object;
class Component;

enum class TypeKind { Component, Asset };

struct TypeInfo {
    std::string_view name;       // full name, e.g. "Classes.Impl.Gameplay.Game"
    std::string_view shortName;  // last segment, e.g. "Game"
    TypeKind kind = TypeKind::Component;
    Object* (*create)() = nullptr;  // new default instance, owned by the caller
    int executionOrder = 0;         // lower runs first
    bool hasUpdate = false;
    bool hasLateUpdate = false;
    bool isAbstract = false;
};

class TypeRegistry {
public:
    static void Register(const TypeInfo& type);
    /// By full name or, when unambiguous, by short name.
    static const TypeInfo* Find(std::string_view name);
    static const std::vector<const TypeInfo*>& All();
};

namespace Detail {
constexpr std::string_view ShortTypeName(std::string_view full) {
    auto dot = full.rfind('.');
    return dot == std::string_view::npos ? full : full.substr(dot + 1);
}
}  // namespace Detail

template <typename F>
struct MemberClass;
template <typename C, typename R, typename... A>
struct MemberClass<R (C::*)(A...)> {
    using type = C;
};

/// Whether T (or a base below the hook's declaring class) overrides the hook.
#define RAILSHOT_OVERRIDES_HOOK(T, Hook) \
    (!std::is_same_v<typename ::Engine::MemberClass<decltype(&T::Hook)>::type, typename T::HookBase>)

template <typename T>
const TypeInfo& TypeInfoOf() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = T::TypeName;
        t.shortName = Detail::ShortTypeName(T::TypeName);
        t.isAbstract = std::is_abstract_v<T>;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t.create = []() -> Object* { return new T(); };
        if constexpr (requires { typename T::HookBase; }) {
            t.kind = TypeKind::Component;
            t.executionOrder = T::ExecutionOrder;
            t.hasUpdate = RAILSHOT_OVERRIDES_HOOK(T, Update);
            t.hasLateUpdate = RAILSHOT_OVERRIDES_HOOK(T, LateUpdate);
        } else {
            t.kind = TypeKind::Asset;
        }
        return t;
    }();
    return info;
}

}  // namespace Engine

/// Inside a component or asset class: its authored name and type information.
#define RAILSHOT_TYPE(Class, FullName)                                             \
public:                                                                            \
    static constexpr std::string_view TypeName = FullName;                         \
    static const ::Engine::TypeInfo& StaticType() { return ::Engine::TypeInfoOf<Class>(); } \
    const ::Engine::TypeInfo& GetTypeInfo() const override { return StaticType(); }       \
                                                                                   \
private:
