#pragma once

namespace Classes::Impl::UI {
/// Registers the screens' component types by name.
void RegisterUiTypes();
}  // namespace Classes::Impl::UI
