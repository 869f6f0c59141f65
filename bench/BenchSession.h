#pragma once
// For benchmarks that play whole sessions in one process.
#include "core/CrossSession.h"
#include "gameplay/Events.h"
#include "services/sdk/RemoteConfig.h"
#include "ui/UILoading.h"

namespace BenchSession {

/// What outlives a session, forgotten as a restart of the program would.
inline void ResetProcessState() {
    Classes::Impl::Gameplay::Events::ClearAll();
    Classes::Impl::SDK::RemoteConfig::Reset();
    Classes::Core::CrossSession::ResetForNewRun();
    Classes::Impl::UI::UILoading::ResetHided();
}

}  // namespace BenchSession
