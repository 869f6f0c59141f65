#pragma once
// Whether the game runs as the authoring tool (the recording mode of the program) rather than
// as the shipped game. The mode that starts the tool sets it in the session's runtime.
#include "engine/PerRuntime.h"

namespace Classes::Impl::Gameplay {

class AuthoringMode {
public:
    static bool IsActive() { return active.ValueOr(false); }
    static void SetActive(bool value) { active.Set(value); }

private:
    static inline constinit const Engine::PerRuntime<bool> active{};
};

}  // namespace Classes::Impl::Gameplay
