#pragma once
// The tuning-variable registry: classes marked as tuning containers publish their variables
// and buttons to the debug console while an instance is enabled.
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "core/SingletonBehaviour.h"
#include "engine/TypeInfo.h"

namespace Classes::Core {

/// The container marker of a class: optional custom category (the class name by default).
struct CVarContainerAttribute {
    std::string CustomCategory;
};

/// One registered container object.
class CVarContainer {
public:
    Engine::Ref<Engine::Component> Object;
    CVarContainerAttribute Attribute;

    /// A container for `o`, or none when its class is not marked.
    static std::optional<CVarContainer> CreateFor(Engine::Component* o, std::string_view customCategory);
    std::string Category() const;
};

class CVars final : public SingletonBehaviour<CVars> {
    RAILSHOT_TYPE(CVars, "Classes.Core.CVars")

public:
    /// Marks a class as a tuning container.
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
};

}  // namespace Classes::Core
