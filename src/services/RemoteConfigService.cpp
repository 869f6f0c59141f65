/*
 * Returns an empty replacement name whatever the level number.
 */
#include "services/RemoteConfigService.h"

namespace Classes::Impl::SDK {

std::string RemoteConfigService::GetMapReplacementForLevel(int) const { return {}; }

}  // namespace Classes::Impl::SDK
