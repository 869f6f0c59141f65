#include "presentation/PresentationTypes.h"

#include "presentation/Room.h"

namespace Classes::Impl::Presentation {

void RegisterPresentationTypes() { Engine::TypeRegistry::Register(Engine::TypeInfoOf<Room>()); }

}  // namespace Classes::Impl::Presentation
