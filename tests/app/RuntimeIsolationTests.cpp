// Everything the game keeps while it runs belongs to one runtime: a runtime made after another,
// or inside another, starts with none of its state, and closing the inner one leaves the outer
// one's state as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "core/CrossSession.h"
#include "core/NRRListWrappers.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/ScopedTempDirectory.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLoader.h"
#include "gameplay/AuthoringMode.h"
#include "gameplay/Collectable.h"
#include "gameplay/Enemy.h"
#include "gameplay/EnemyHealthManager.h"
#include "gameplay/Events.h"
#include "gameplay/World.h"
#include "services/sdk/HousePrivacyConsent.h"
#include "services/sdk/PrivacyConsent.h"
#include "ui/shop/UIShop.h"

namespace AppTests {
namespace {

using namespace Classes::Impl::Gameplay;

/// What a case leaves behind in one runtime and then looks for in another.
struct Traces {
    std::filesystem::path meshFile;
    // `leave` stores picks under this list and `fresh` looks them up by the same list, so one
    // object has to serve both runtimes.
    std::shared_ptr<std::vector<int>> pickList = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3});
    // Held here so that the object outlives the runtime it was set in. Its address then cannot be
    // reused by another object, which would upset the pointer comparison in `fresh`.
    std::shared_ptr<Classes::Impl::SDK::IPrivacyConsent> consent;
    bool healthSwitch = false;
    int raisesSeen = 0;
};

/// One triangle, or a quad of two.
void WriteMesh(const std::filesystem::path& file, bool quad) {
    // All four vertices are written either way; only the number of faces changes. One triangle
    // gives 3 indices, two give 6.
    std::ofstream out(file);
    out << "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\n";
    if (quad) out << "f 2 4 3\n";
}

size_t MeshIndexCount(const std::filesystem::path& file) {
    auto mesh = Engine::MeshLoader::LoadFile(file);
    // A failed load counts as 0, which equals neither of the sizes the case looks for.
    return mesh ? mesh->indices.size() : 0;
}

// The functions are plain pointers, so the lambdas in the table cannot capture anything; whatever
// a case has to remember goes into Traces.
struct StateCase {
    const char* name;
    void (*leave)(Traces&);
    /// True when the current runtime shows nothing of what `leave` did.
    bool (*fresh)(Traces&);
};

// For every row, `fresh` must be false right after `leave` in the same runtime. The first test
// below asserts this, because a row without it would pass without proving anything.
const StateCase stateCases[] = {
    {"HubListener",
     [](Traces&) { Events::DoorKicked.Add(&stateCases, [](Door*) {}); },
     [](Traces&) { return Events::DoorKicked.Count() == 0; }},
    {"HubRaiseObserver",
     [](Traces& t) { Events::SetRaiseObserver([&t](std::string_view) { ++t.raisesSeen; }); },
     [](Traces& t) {
         // The observer cannot be asked for directly, so an event is raised and the counter
         // watched: it moves only if the observer is still set.
         const int before = t.raisesSeen;
         Events::OnStateChanged();
         return t.raisesSeen == before;
     }},
    {"PersistentValueWritten",
     [](Traces&) { Classes::Core::CrossSession::LevelNumber().SetValue(7); },
     [](Traces&) { return Classes::Core::CrossSession::LevelNumber().Value() == 0; }},
    {"PersistentValueOfAComponent",
     [](Traces&) { Enemy::PlayerCanKillHostage().SetValue(true); },
     [](Traces&) { return !Enemy::PlayerCanKillHostage().Value(); }},
    {"LayerNameAndMatrix",
     [](Traces&) {
         // Leaves two traces, a name and a switched off pair of layers; `fresh` wants both gone.
         Engine::PhysicsLayers::SetName(20, "LeftBehind");
         Engine::PhysicsLayers::SetCollide(0, 20, false);
     },
     [](Traces&) {
         return Engine::PhysicsLayers::FromName("LeftBehind") < 0 && Engine::PhysicsLayers::Collide(0, 20);
     }},
    {"MeshReadFromAFileThatChangedSince",
     [](Traces& t) {
         // The first read makes this runtime keep the triangle before the file becomes a quad. A
         // runtime that still holds it answers 3, while one that reads the file anew answers 6.
         WriteMesh(t.meshFile, false);
         EXPECT_EQ(MeshIndexCount(t.meshFile), 3u);
         WriteMesh(t.meshFile, true);
     },
     [](Traces& t) { return MeshIndexCount(t.meshFile) == 6u; }},
    {"Singleton",
     [](Traces&) {
         Engine::Runtime::Current().Scenes().CreateScene("Left");
         World::Instance();
     },
     [](Traces&) { return !World::HasInstance() && !World::IsExist(); }},
    {"ScreenFlag",
     [](Traces&) { Classes::Impl::UI::Shop::UIShop::SetShown(true); },
     [](Traces&) { return !Classes::Impl::UI::Shop::UIShop::IsShown(); }},
    {"ProgramMode",
     [](Traces&) { AuthoringMode::SetActive(true); },
     [](Traces&) { return !AuthoringMode::IsActive(); }},
    {"CoinsOfTheRun",
     [](Traces&) { Collectable::IncreaseAmount(4); },
     [](Traces&) { return Collectable::AmountCollectedInThisRun() == 0 && Collectable::Amount() == 0; }},
    {"NonRecurringPicks",
     [](Traces& t) { EXPECT_TRUE(Classes::Core::NRRListWrappers::Get(t.pickList)); },
     [](Traces& t) { return !Classes::Core::NRRListWrappers::Find(t.pickList); }},
    {"PlatformInterface",
     [](Traces& t) {
         t.consent = std::make_shared<Classes::Impl::SDK::HousePrivacyConsent>();
         Classes::Impl::SDK::IPrivacyConsent::SetCurrent(t.consent);
     },
     [](Traces& t) { return &Classes::Impl::SDK::IPrivacyConsent::Current() != t.consent.get(); }},
    {"TuningAssetCopy",
     [](Traces& t) {
         auto& manager = EnemyHealthManager::Instance();
         // Flips the value instead of setting a fixed one, so the case works whatever the asset
         // holds: if it says false, true is left behind, and a fresh copy reads false again.
         t.healthSwitch = !manager.HighHealthAlways;
         manager.HighHealthAlways = t.healthSwitch;
     },
     [](Traces& t) { return EnemyHealthManager::Instance().HighHealthAlways != t.healthSwitch; }},
};

class RuntimeIsolationTest : public ::testing::TestWithParam<StateCase> {
protected:
    // The fixture makes no runtime itself; each test decides when its runtimes begin and end.
    RuntimeIsolationTest() {
        Classes::App::RegisterAllTypes();
        traces.meshFile = folder / "piece.obj";
    }
    EngineTests::ScopedTempDirectory folder;
    // Lives longer than the runtimes, which are locals of the test bodies. The raise observer
    // keeps a reference to it, so this order matters.
    Traces traces;
};

TEST_P(RuntimeIsolationTest, ANewRuntimeStartsWithNoneOfThePreviousOnesState) {
    const StateCase& c = GetParam();
    {
        // The block closes the first runtime before the second is made, so the two do not overlap.
        Engine::Runtime first;
        c.leave(traces);
        ASSERT_FALSE(c.fresh(traces)) << "the case leaves nothing to find";
    }
    Engine::Runtime second;
    EXPECT_TRUE(c.fresh(traces));
}

TEST_P(RuntimeIsolationTest, ARuntimeInsideAnotherSeesNoneOfItsStateAndLeavesItAsItWas) {
    const StateCase& c = GetParam();
    Engine::Runtime outer;
    c.leave(traces);
    {
        Engine::Runtime inner;
        // The checks act on the current runtime, which is the inner one until its block ends. Some
        // of them change things, such as raising an event or loading the mesh, and the outer
        // runtime must not notice.
        EXPECT_TRUE(c.fresh(traces));
    }
    // Here `fresh` must find the trace again: for the mesh, the inner runtime read 6 indices from
    // the file, yet the outer one still has to answer 3.
    EXPECT_FALSE(c.fresh(traces)) << "the outer runtime lost its state";
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfState, RuntimeIsolationTest, ::testing::ValuesIn(stateCases),
                         [](const ::testing::TestParamInfo<StateCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace AppTests
