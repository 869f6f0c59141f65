#pragma once
// The names keys are known by: SDL's own key names exactly as the window reports them, plus
// the mouse buttons that stand in for keys.
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// Empty when `name` is a key the game can see; otherwise why not (with the spelling SDL
/// uses when only the case differs).
std::optional<std::string> KeyNameProblem(std::string_view name);

}  // namespace Engine
