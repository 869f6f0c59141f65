/*
 * Hands the type information of the services' components to the engine's type registry, one call
 * for each type. Nothing here registers itself, so RegisterServicesTypes has to run before code
 * that looks these types up in the registry. A new component type needs its include and its own
 * Register line here.
 */
#include "services/ServicesTypes.h"

#include "services/Ads.h"
#include "services/Anal.h"
#include "services/FPSCounter.h"
#include "services/RemoteConfigService.h"
#include "services/Robo.h"
#include "services/StoreReview.h"
#include "services/sdk/HouseConsentPanel.h"
#include "services/sdk/HousePlacementsView.h"
#include "services/sdk/HousePromotionScreen.h"
#include "services/sdk/HouseReviewPanel.h"

namespace Classes::Impl::SDK {

void RegisterServicesTypes() {
    using Engine::TypeInfoOf;
    using Engine::TypeRegistry;
    TypeRegistry::Register(TypeInfoOf<Ads>());
    TypeRegistry::Register(TypeInfoOf<Anal>());
    TypeRegistry::Register(TypeInfoOf<FPSCounter>());
    TypeRegistry::Register(TypeInfoOf<RemoteConfigService>());
    TypeRegistry::Register(TypeInfoOf<Robo>());
    TypeRegistry::Register(TypeInfoOf<StoreReview>());
    TypeRegistry::Register(TypeInfoOf<HouseConsentPanel>());
    TypeRegistry::Register(TypeInfoOf<HousePlacementsView>());
    TypeRegistry::Register(TypeInfoOf<HousePromotionScreen>());
    TypeRegistry::Register(TypeInfoOf<HouseReviewPanel>());
}

}  // namespace Classes::Impl::SDK
