#pragma once
// A headless runtime with every game type registered (a new runtime: the hub, the persistent
// values and every other game state start fresh), and helpers to write small content folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/CoreTypes.h"
#include "core/CrossSession.h"
#include "engine/EngineTypes.h"
#include "engine/Resources.h"
#include "engine/ScopedTempDirectory.h"
#include "gameplay/Collectable.h"
#include "gameplay/Enemy.h"
#include "gameplay/WeaponUnlocks.h"
#include "gameplay/Events.h"
#include "gameplay/ExplosiveBarrel.h"
#include "gameplay/GameplayTypes.h"
#include "services/sdk/AdvertisingNetwork.h"
#include "services/sdk/PrivacyConsent.h"
#include "services/sdk/PromotionPlacements.h"
#include "services/sdk/RemoteConfig.h"
#include "services/sdk/ReviewFlow.h"
#include "presentation/PresentationTypes.h"
#include "services/ServicesTypes.h"
#include "support/RuntimeFixture.h"
#include "ui/UILoading.h"
#include "ui/UiTypes.h"
#include "ui/shop/UIShop.h"

namespace GameplayTests {

inline void RegisterGameTypes() {
    Engine::RegisterEngineTypes();
    Classes::Core::RegisterCoreTypes();
    Classes::Impl::Gameplay::RegisterGameplayTypes();
    Classes::Impl::UI::RegisterUiTypes();
    Classes::Impl::SDK::RegisterServicesTypes();
    Classes::Impl::Presentation::RegisterPresentationTypes();
}

class GameFixture : public ::testing::Test {
protected:
    GameFixture() { RegisterGameTypes(); }

    /// A runtime over `contentDirectory` (the built-in content when empty).
    Engine::Runtime& StartRuntime(const std::filesystem::path& contentDirectory = {}) {
        Engine::RuntimeOptions options;
        options.contentDirectory = contentDirectory;
        runtime = std::make_unique<Engine::Runtime>(options);
        // What a session does once its runtime exists.
        Classes::Impl::Gameplay::Collectable::Startup(nullptr);
        Classes::Impl::Gameplay::WeaponUnlocks::Startup();
        scene = runtime->Scenes().CreateScene("Test");
        return *runtime;
    }
    ~GameFixture() override { runtime.reset(); }

    void Step(int frames = 1) { runtime->RunFrames(frames); }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.999f)); }

    /// Writes content/Resources/<path>.json in the temp content folder.
    void WriteResource(const std::string& path, const std::string& json) {
        auto file = content / "Resources" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    void WriteScene(const std::string& name, const std::string& json) {
        auto file = content / "Scenes" / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }

    Engine::ScopedLogCapture capture;
    EngineTests::ScopedTempDirectory content;
    std::unique_ptr<Engine::Runtime> runtime;
    Engine::Scene* scene = nullptr;
};

}  // namespace GameplayTests
