/*
 * Keeps the published option groups in order of publication and builds the sorted view that the
 * overlay draws. Categories collects pointers into the groups and copies no options, so a caller
 * needs the groups kept alive and unchanged while it uses them. AddSwitch gathers single switches
 * in one shared group made on first use.
 */
#include "engine/console/DebugConsole.h"

#include <algorithm>
#include <climits>

namespace Engine {

ConsoleOption& OptionGroup::Add(ConsoleOption option) {
    options.push_back(std::move(option));
    // The reference holds until the next Add, which may move the vector's storage.
    return options.back();
}

DebugConsole* DebugConsole::Find() {
    return Runtime::HasCurrent() ? Runtime::Current().FindService<DebugConsole>() : nullptr;
}

void DebugConsole::AddGroup(std::shared_ptr<OptionGroup> group) {
    if (group) groups.push_back(std::move(group));
}

bool DebugConsole::RemoveGroup(const std::shared_ptr<OptionGroup>& group) {
    // Groups match by pointer, and one call takes out one entry: a group added twice needs two
    // removals.
    auto it = std::find(groups.begin(), groups.end(), group);
    if (it == groups.end()) return false;
    groups.erase(it);
    return true;
}

void DebugConsole::AddSwitch(std::string_view category, std::string_view name, int sortPriority,
                             std::function<bool()> read, std::function<void(bool)> write) {
    if (!switches) {
        switches = std::make_shared<OptionGroup>();
        AddGroup(switches);
    }
    switches->Add({std::string(name), std::string(category), sortPriority,
                   OptionAccess<bool>{std::move(read), std::move(write)}});
}

std::vector<ConsoleCategory> DebugConsole::Categories() const {
    struct Entry {
        const ConsoleOption* option;
        size_t order;
    };
    // The map yields categories by name, and the stable sort below keeps that order among equal
    // priorities: Audio at 5, Cheats at 5 and Video at 0 come out as Video, Audio, Cheats.
    std::map<std::string, std::vector<Entry>> byCategory;
    size_t order = 0;
    for (auto& group : groups)
        for (auto& option : group->Options()) byCategory[option.category].push_back({&option, order++});
    std::vector<std::pair<int, ConsoleCategory>> sorted;
    for (auto& [name, entries] : byCategory) {
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.option->sortPriority < b.option->sortPriority;
        });
        ConsoleCategory category{name, {}};
        int lowest = INT_MAX;
        for (auto& e : entries) {
            category.options.push_back(e.option);
            lowest = std::min(lowest, e.option->sortPriority);
        }
        sorted.emplace_back(lowest, std::move(category));
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<ConsoleCategory> out;
    for (auto& [priority, category] : sorted) out.push_back(std::move(category));
    return out;
}

const ConsoleOption* DebugConsole::FindOption(std::string_view category, std::string_view name) const {
    for (auto& group : groups)
        for (auto& option : group->Options())
            if (option.category == category && option.name == name) return &option;
    return nullptr;
}

}  // namespace Engine
