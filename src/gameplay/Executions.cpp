/*
 * Fetches the execution catalogue through the current runtime's resources by its fixed path,
 * keeping no pointer here.
 */
#include "gameplay/Executions.h"

#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "gameplay/ExecutionData.h"

namespace Classes::Impl::Gameplay {

std::shared_ptr<Executions> Executions::Instance() {
    return Engine::Runtime::Current().GetResources().LoadAsset<Executions>(ResourcePath);
}

}  // namespace Classes::Impl::Gameplay
