/*
 * Finds the launch request among the current runtime's services and reads its integer extras,
 * falling back to the caller's default.
 */
#include "services/sdk/LaunchRequest.h"

namespace Classes::Impl::SDK {

LaunchRequest& LaunchRequest::Current() { return Engine::Runtime::Current().Service<LaunchRequest>(); }

int LaunchRequest::GetIntExtra(std::string_view name, int defaultValue) const {
    auto it = intExtras.find(name);
    return it == intExtras.end() ? defaultValue : it->second;
}

}  // namespace Classes::Impl::SDK
