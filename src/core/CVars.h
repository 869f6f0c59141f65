#pragma once
// The tuning-variable registry: classes marked as tuning containers publish their variables
// and buttons to the debug console while an instance is enabled, one option group each.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CVarDeclarations.h"
#include "core/SingletonBehaviour.h"
#include "engine/TypeInfo.h"
#include "engine/console/DebugConsole.h"

namespace Classes::Core {

/// The container marker of a class: optional custom category (the class name by default).
struct CVarContainerAttribute {
    std::string CustomCategory;
};

/// Buttons: the flag is true while a button runs and for the two frames after it (in the
/// runtime where it was pressed).
class CButton {
public:
    static inline constinit const Engine::PerRuntime<bool> IsExecutingCButton{};
};

/// One tuning variable of a registered object.
class CVarData {
public:
    CVarAttribute Attribute;
    Engine::Ref<Engine::Component> Object;
    const CVarMember* Member = nullptr;

    /// The console option of the variable in `containerName`'s category, or none for types
    /// the console does not show.
    std::optional<Engine::ConsoleOption> CreateConsoleOptionDefinition(std::string_view containerName) const;
};

/// One registered container object.
class CVarContainer {
public:
    std::vector<CVarData> CVars;
    Engine::Ref<Engine::Component> Object;
    CVarContainerAttribute Attribute;
    /// The group published to the debug console; null until registered.
    std::shared_ptr<Engine::OptionGroup> Group;

    /// A container for `o`, or none when its class is not marked.
    static std::optional<CVarContainer> CreateFor(Engine::Component* o, std::string_view customCategory);
    std::string Category() const;
    void RegisterForConsole();
    void UnregisterFromConsole();
};

class CVars final : public SingletonBehaviour<CVars> {
    RAILSHOT_TYPE(CVars, "Classes.Core.CVars")

public:
    /// Marks a class as a tuning container with the variables and buttons `declare` lists.
    template <typename T>
    static void RegisterContainer(CVarContainerAttribute attribute = {}) {
        CVarClassDeclaration declaration;
        CVarDeclarations<T> d(declaration);
        T::DeclareTuning(d);
        Mark(T::StaticType(), std::move(attribute), std::move(declaration));
    }
    /// Marks a class as a tuning container without variables or buttons.
    static void MarkContainer(const Engine::TypeInfo& type, CVarContainerAttribute attribute = {});
    static bool IsContainerObject(const Engine::Component* o);
    /// Registers `o` when a CVars component exists (it is looked up, never created).
    static void Add(Engine::Component* o, std::string_view customCategory);
    /// Withdraws the first container registered for `o`, when a CVars component exists.
    static void Remove(Engine::Component* o);

    std::vector<CVarContainer> Containers;

protected:
    void OnEnable() override {}
    void OnDisable() override {}

private:
    static void Mark(const Engine::TypeInfo& type, CVarContainerAttribute attribute, CVarClassDeclaration declaration);
};

}  // namespace Classes::Core
