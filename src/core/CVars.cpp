/*
 * Keeps a table from type descriptor to tuning declaration and turns it into debug console groups
 * for live objects. Marking a type fills the table. Adding an object looks its type up, builds a
 * container of its variables and publishes one group, which the container holds so that removal
 * can withdraw the same one. A type has to be marked before its objects are added, because an
 * unmarked object is silently skipped.
 */
#include "core/CVars.h"

#include <map>

#include "core/GameScheduler.h"
#include "engine/Find.h"

namespace Classes::Core {
namespace {

struct Marked {
    CVarContainerAttribute attribute;
    CVarClassDeclaration declaration;
};

// Containers and button actions point into the entries; a map leaves the addresses of earlier
// entries unchanged when further types are marked.
std::map<const Engine::TypeInfo*, Marked>& MarkedTypes() {
    static std::map<const Engine::TypeInfo*, Marked> marked;
    return marked;
}

// Matches the exact descriptor address, so a class derived from a marked one needs a mark of its
// own.
const Marked* MarkOf(const Engine::Component* o) {
    if (!o) return nullptr;
    auto it = MarkedTypes().find(&o->GetTypeInfo());
    return it == MarkedTypes().end() ? nullptr : &it->second;
}

CVars* Registry() { return Engine::FindObjectOfType<CVars>(); }

void PressButton(const CButtonMember& button, Engine::Ref<Engine::Component> object) {
    Engine::Component* o = object.Get();
    if (!o) return;
    CButton::IsExecutingCButton.Get() = true;
    button.invoke(*o);
    // Lowered through the scheduler and not right after the call, so work the button leaves for
    // later in the frame still sees the flag.
    GameScheduler::ScheduleInNextFrame([] { CButton::IsExecutingCButton.Get() = false; }, 2);
}

}  // namespace

std::optional<Engine::ConsoleOption> CVarData::CreateConsoleOptionDefinition(std::string_view containerName) const {
    if (!Member || !Object) return std::nullopt;
    auto access = Member->makeAccess(Object);
    if (!access) return std::nullopt;
    std::string name = Attribute.CustomName.empty() ? Member->name : Attribute.CustomName;
    return Engine::ConsoleOption{name, std::string(containerName), 0, std::move(*access)};
}

std::optional<CVarContainer> CVarContainer::CreateFor(Engine::Component* o, std::string_view customCategory) {
    const Marked* mark = MarkOf(o);
    if (!mark) return std::nullopt;
    CVarContainer container;
    container.Object = o;
    container.Attribute = mark->attribute;
    if (!customCategory.empty()) container.Attribute.CustomCategory = std::string(customCategory);
    for (const CVarMember& member : mark->declaration.variables) container.CVars.push_back({member.attribute, o, &member});
    return container;
}

std::string CVarContainer::Category() const {
    // CreateFor has already put a caller's category over the marked one, so the order is caller,
    // mark, then short type name.
    if (!Attribute.CustomCategory.empty()) return Attribute.CustomCategory;
    Engine::Component* o = Object.Get();
    return o ? std::string(o->GetTypeInfo().shortName) : std::string();
}

void CVarContainer::RegisterForConsole() {
    Group = std::make_shared<Engine::OptionGroup>();
    std::string category = Category();
    for (const CVarData& data : CVars)
        if (auto option = data.CreateConsoleOptionDefinition(category)) Group->Add(std::move(*option));
    if (const Marked* mark = MarkOf(Object.Get())) {
        for (const CButtonMember& button : mark->declaration.buttons) {
            // The action captures the reference and the table pointer, not this container, which
            // can change address when the registry's list grows or shrinks.
            Engine::Ref<Engine::Component> object = Object;
            const CButtonMember* b = &button;
            Group->Add({button.name, category, 0, Engine::ButtonAction{[b, object] { PressButton(*b, object); }}});
        }
    }
    if (Engine::DebugConsole* console = Engine::DebugConsole::Find()) console->AddGroup(Group);
}

void CVarContainer::UnregisterFromConsole() {
    if (!Group) return;
    if (Engine::DebugConsole* console = Engine::DebugConsole::Find()) console->RemoveGroup(Group);
    Group.reset();
}

void CVars::Mark(const Engine::TypeInfo& type, CVarContainerAttribute attribute, CVarClassDeclaration declaration) {
    MarkedTypes()[&type] = {std::move(attribute), std::move(declaration)};
}

void CVars::MarkContainer(const Engine::TypeInfo& type, CVarContainerAttribute attribute) {
    Mark(type, std::move(attribute), {});
}

bool CVars::IsContainerObject(const Engine::Component* o) { return MarkOf(o) != nullptr; }

void CVars::Add(Engine::Component* o, std::string_view customCategory) {
    CVars* registry = Registry();
    if (!registry) return;
    auto container = CVarContainer::CreateFor(o, customCategory);
    if (!container) return;
    // Stored before registering, so that Group is set on the element Remove will find.
    registry->Containers.push_back(std::move(*container));
    registry->Containers.back().RegisterForConsole();
}

void CVars::Remove(Engine::Component* o) {
    CVars* registry = Registry();
    if (!registry) return;
    auto& list = registry->Containers;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->Object.Get() == o) {
            it->UnregisterFromConsole();
            list.erase(it);
            // Erasing invalidates the iterator, so the loop has to end here.
            return;
        }
    }
}

}  // namespace Classes::Core
