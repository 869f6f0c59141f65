/*
 * Checks a key name by turning it into an SDL key code and back, accepting only an exact round
 * trip.
 */
#include "engine/platform/KeyNames.h"

#include <SDL.h>

#include "engine/platform/SdlInput.h"

namespace Engine {

std::optional<std::string> KeyNameProblem(std::string_view name) {
    if (name == SdlInput::RightMouseButtonKey || name == SdlInput::MiddleMouseButtonKey) return std::nullopt;
    std::string text(name);
    SDL_Keycode key = text.empty() ? SDLK_UNKNOWN : SDL_GetKeyFromName(text.c_str());
    if (key == SDLK_UNKNOWN) return "unknown key name \"" + text + "\"";
    std::string canonical = SDL_GetKeyName(key);
    // SDL's lookup ignores case, so "a" finds a key, but its name comes back as "A".
    if (canonical != text) return "unknown key name \"" + text + "\" (the key is called \"" + canonical + "\")";
    return std::nullopt;
}

}  // namespace Engine
