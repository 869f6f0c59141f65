#include "presentation/PresentationTypes.h"

#include "presentation/Performance.h"
#include "presentation/Room.h"

namespace Classes::Impl::Presentation {

void RegisterPresentationTypes() {
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<Room>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<Performance>());
}

}  // namespace Classes::Impl::Presentation
