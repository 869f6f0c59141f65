/*
 * Derives the name from the path on every call; a path without a slash is returned whole.
 */
#include "gameplay/WeaponSkinData.h"

namespace Classes::Impl::Gameplay {

std::string WeaponSkinData::Name() const {
    const std::string& path = Path();
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace Classes::Impl::Gameplay
