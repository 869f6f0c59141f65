#include "presentation/PresentationTypes.h"

#include "presentation/BloodEffect.h"
#include "presentation/DamageNumber.h"
#include "presentation/GlassShatter.h"
#include "presentation/BulletImpacts.h"
#include "presentation/MeshFireEffect.h"
#include "presentation/Performance.h"
#include "presentation/Room.h"
#include "presentation/Sfx.h"

namespace Classes::Impl::Presentation {

void RegisterPresentationTypes() {
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<Room>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<BloodEffect>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<DamageNumber>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<Performance>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<BulletImpacts>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<MeshFireEffect>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<Sfx>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<GlassShatter>());
}

}  // namespace Classes::Impl::Presentation
