#pragma once
// The platform's request that launched the app: an action text and integer extras by name.
// Phones hand it to the app; on desktops the command line fills it (--test-loop,
// --scenario N). A runtime without one was launched ordinarily: no action, no extras.
#include <map>
#include <string>
#include <string_view>

#include "engine/Runtime.h"

namespace Classes::Impl::SDK {

class LaunchRequest final : public Engine::RuntimeService {
public:
    /// The action of the test lab's game-loop request.
    static constexpr std::string_view TestLoopAction = "com.google.intent.action.TEST_LOOP";

    explicit LaunchRequest(Engine::Runtime&) {}

    /// The current runtime's request (an ordinary launch until something is set).
    static LaunchRequest& Current();

    const std::string& Action() const { return action; }
    int GetIntExtra(std::string_view name, int defaultValue) const;

    void SetAction(std::string value) { action = std::move(value); }
    void SetIntExtra(std::string name, int value) { intExtras[std::move(name)] = value; }

private:
    std::string action;
    std::map<std::string, int, std::less<>> intExtras;
};

}  // namespace Classes::Impl::SDK
