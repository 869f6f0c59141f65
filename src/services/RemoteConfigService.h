#pragma once
#include <string>

#include "core/SingletonBehaviour.h"

namespace Classes::Impl::SDK {

/// The publisher's remote hooks into level selection.
class RemoteConfigService final : public Core::SingletonBehaviour<RemoteConfigService> {
    RAILSHOT_TYPE(RemoteConfigService, "Classes.Impl.SDK.RemoteConfigService")

public:
    /// A remote replacement for the map of a level; this system's service never has one.
    std::string GetMapReplacementForLevel(int levelNumber) const;
};

}  // namespace Classes::Impl::SDK
