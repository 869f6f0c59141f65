#include "services/ServicesTypes.h"

#include "services/Ads.h"
#include "services/Anal.h"
#include "services/FPSCounter.h"
#include "services/RemoteConfigService.h"
#include "services/Robo.h"

namespace Classes::Impl::SDK {

void RegisterServicesTypes() {
    using Engine::TypeInfoOf;
    using Engine::TypeRegistry;
    TypeRegistry::Register(TypeInfoOf<Ads>());
    TypeRegistry::Register(TypeInfoOf<Anal>());
    TypeRegistry::Register(TypeInfoOf<FPSCounter>());
    TypeRegistry::Register(TypeInfoOf<RemoteConfigService>());
    TypeRegistry::Register(TypeInfoOf<Robo>());
}

}  // namespace Classes::Impl::SDK
