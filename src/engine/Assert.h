#pragma once
// Checks of what callers must never do (dereference a dead reference, use the engine with no
// current runtime, ask for a singleton outside a scene). On in debug builds, the test build among
// them: a failed check names itself and the place and aborts. Compiled out in Release (NDEBUG).
#include <string_view>

namespace Engine {
[[noreturn]] void AssertionFailed(std::string_view what, const char* file, int line);
}  // namespace Engine

#ifdef NDEBUG
#define RAILSHOT_ASSERT(condition, what) ((void)0)
#else
#define RAILSHOT_ASSERT(condition, what) \
    ((condition) ? static_cast<void>(0) : ::Engine::AssertionFailed(what, __FILE__, __LINE__))
#endif
