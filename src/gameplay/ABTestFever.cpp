/*
 * Keeps FeverOn in step with a remote string from waking until destruction.
 */
#include "gameplay/ABTestFever.h"

#include "services/sdk/RemoteConfig.h"

namespace Classes::Impl::Gameplay {

void ABTestFever::Awake() {
    if (SDK::RemoteConfig::IsReady()) ReadRemoteValue();
    SDK::RemoteConfig::Updated.Add(this, &ABTestFever::ReadRemoteValue);
}

// Without this the event would still hold a handler on a destroyed component.
void ABTestFever::OnDestroy() { SDK::RemoteConfig::Updated.Remove(this, &ABTestFever::ReadRemoteValue); }

void ABTestFever::ReadRemoteValue() { FeverOn = SDK::RemoteConfig::GetString(RemoteKey, "off") == "on"; }

}  // namespace Classes::Impl::Gameplay
