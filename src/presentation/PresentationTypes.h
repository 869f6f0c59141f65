#pragma once

namespace Classes::Impl::Presentation {
/// Registers the presentation layer's components by name.
void RegisterPresentationTypes();
}  // namespace Classes::Impl::Presentation
