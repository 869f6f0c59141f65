#pragma once

namespace Classes::Impl::SDK {
/// Registers the publisher services' component types by name.
void RegisterServicesTypes();
}  // namespace Classes::Impl::SDK
