#include "core/CVars.h"

#include <map>

#include "engine/Find.h"

namespace Classes::Core {
namespace {
std::map<const Engine::TypeInfo*, CVarContainerAttribute>& Marked() {
    static std::map<const Engine::TypeInfo*, CVarContainerAttribute> marked;
    return marked;
}
CVars* Registry() { return Engine::FindObjectOfType<CVars>(); }
}  // namespace

std::optional<CVarContainer> CVarContainer::CreateFor(Engine::Component* o, std::string_view customCategory) {
    auto it = o ? Marked().find(&o->GetTypeInfo()) : Marked().end();
    if (it == Marked().end()) return std::nullopt;
    CVarContainer container;
    container.Object = o;
    container.Attribute = it->second;
    if (!customCategory.empty()) container.Attribute.CustomCategory = std::string(customCategory);
    return container;
}

std::string CVarContainer::Category() const {
    if (!Attribute.CustomCategory.empty()) return Attribute.CustomCategory;
    Engine::Component* o = Object.Get();
    return o ? std::string(o->GetTypeInfo().shortName) : std::string();
}

void CVars::MarkContainer(const Engine::TypeInfo& type, CVarContainerAttribute attribute) {
    Marked()[&type] = std::move(attribute);
}

bool CVars::IsContainerObject(const Engine::Component* o) { return o && Marked().count(&o->GetTypeInfo()) > 0; }

void CVars::Add(Engine::Component* o, std::string_view customCategory) {
    CVars* registry = Registry();
    if (!registry) return;
    if (auto container = CVarContainer::CreateFor(o, customCategory)) registry->Containers.push_back(*container);
}

void CVars::Remove(Engine::Component* o) {
    CVars* registry = Registry();
    if (!registry) return;
    auto& list = registry->Containers;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->Object.Get() == o) {
            list.erase(it);
            return;
        }
    }
}

}  // namespace Classes::Core
