/*
 * Gathers the registration of all layers in one call, which GameSession::Start makes before it
 * builds the runtime. The engine's types come first, then core, gameplay, UI, services and
 * presentation, followed by the game layers and the classes handed to CVars.
 */
#include "app/GameTypes.h"

#include "core/CVars.h"
#include "core/CoreTypes.h"
#include "engine/EngineTypes.h"
#include "gameplay/EnemyReskins.h"
#include "gameplay/Game.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameplayTypes.h"
#include "gameplay/Player.h"
#include "presentation/Sfx.h"
#include "services/Ads.h"
#include "services/StoreReview.h"
#include "presentation/Performance.h"
#include "presentation/BloodFXReplacement.h"
#include "presentation/QualitySetup.h"
#include "presentation/PresentationTypes.h"
#include "services/Robo.h"
#include "services/ServicesTypes.h"
#include "ui/UIFireFinger.h"
#include "ui/shop/UIShop.h"
#include "ui/UIGameplay.h"
#include "ui/UIKickSwipe.h"
#include "ui/UiTypes.h"

namespace Classes::App {

void RegisterAllTypes() {
    // Lives as long as the process, so a second session returns at once instead of registering
    // everything twice. It is set before the work starts, so a nested call would return as well.
    static bool registered = false;
    if (registered) return;
    registered = true;
    Engine::RegisterEngineTypes();
    Core::RegisterCoreTypes();
    Impl::Gameplay::RegisterGameplayTypes();
    Impl::UI::RegisterUiTypes();
    Impl::SDK::RegisterServicesTypes();
    Impl::Presentation::RegisterPresentationTypes();
    Impl::Gameplay::GameLayers::Setup();
    // The list is kept by hand: a new container class is not picked up here until it gets its own
    // line.
    Core::CVars::RegisterContainer<Impl::Gameplay::Game>();
    Core::CVars::RegisterContainer<Impl::UI::UIGameplay>();
    Core::CVars::RegisterContainer<Impl::UI::UIKickSwipe>();
    Core::CVars::RegisterContainer<Impl::Presentation::Performance>();
    Core::CVars::RegisterContainer<Impl::Presentation::QualitySetup>();
    Core::CVars::RegisterContainer<Impl::Presentation::BloodFXReplacement>();
    Core::CVars::RegisterContainer<Impl::SDK::Robo>();
    Core::CVars::RegisterContainer<Impl::Gameplay::Player>();
    Core::CVars::RegisterContainer<Impl::SDK::Ads>();
    Core::CVars::RegisterContainer<Impl::Presentation::Sfx>();
    Core::CVars::RegisterContainer<Impl::SDK::StoreReview>();
    Core::CVars::RegisterContainer<Impl::UI::UIFireFinger>();
    Core::CVars::RegisterContainer<Impl::Gameplay::EnemyReskins>();
    Core::CVars::RegisterContainer<Impl::UI::Shop::UIShop>();
}

}  // namespace Classes::App
