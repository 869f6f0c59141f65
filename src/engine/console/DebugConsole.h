#pragma once
// The debug console's content: option groups published by game code (tuning containers,
// start-up switches), shown by category. Categories are ordered by their lowest sort
// priority, then by name; options inside a category by sort priority, then in the order they
// were added. The window draws it (Dear ImGui) and the backquote key opens it; without a
// window it still exists for tests and scripted runs when created.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DebugConsoleOptions.h"
#include "engine/Runtime.h"
#include "engine/console/ConsoleOption.h"

namespace Engine {

/// A set of options published and withdrawn together.
class OptionGroup {
public:
    ConsoleOption& Add(ConsoleOption option);
    const std::vector<ConsoleOption>& Options() const { return options; }

private:
    std::vector<ConsoleOption> options;
};

struct ConsoleCategory {
    std::string name;
    std::vector<const ConsoleOption*> options;
};

class DebugConsole final : public RuntimeService, public IDebugConsoleOptions {
public:
    explicit DebugConsole(Runtime&) {}

    /// The current runtime's console, or null when there is none (it is never created here).
    static DebugConsole* Find();

    void AddGroup(std::shared_ptr<OptionGroup> group);
    /// False when the group was not published.
    bool RemoveGroup(const std::shared_ptr<OptionGroup>& group);
    size_t GroupCount() const { return groups.size(); }
    /// The published groups (holding them keeps options alive while a button runs).
    std::vector<std::shared_ptr<OptionGroup>> Groups() const { return groups; }

    void AddSwitch(std::string_view category, std::string_view name, int sortPriority, std::function<bool()> read,
                   std::function<void(bool)> write) override;

    /// Everything published, in display order. Pointers are valid until a group changes.
    std::vector<ConsoleCategory> Categories() const;
    /// The first option named `name` in `category`, or null.
    const ConsoleOption* FindOption(std::string_view category, std::string_view name) const;

    bool IsOpen() const { return open; }
    void SetOpen(bool value) { open = value; }

private:
    std::vector<std::shared_ptr<OptionGroup>> groups;
    std::shared_ptr<OptionGroup> switches;
    bool open = false;
};

}  // namespace Engine
