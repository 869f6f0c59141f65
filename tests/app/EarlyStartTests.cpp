// A run started while the first scene ("Loader") is still loaded: the actions the level
// schedules then must not end with that scene.
#include "app/SessionFixture.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "gameplay/Enemy.h"
#include "gameplay/Events.h"

using namespace Classes::Impl;
using Gameplay::Enemy;

namespace {

using EarlyStartTest = AppTests::SessionFixture;

TEST_F(EarlyStartTest, EveryActionStartedBeforeTheFirstSceneUnloadsComes) {
    // map05's first room: its enemies act at once (0.15 s), its hostage a minute later (real
    // time), long after the first scene has gone. The tap comes on the first frame it counts
    // (where the test-lab driver taps).
    Classes::App::CommandLine commandLine = TapAt(222);
    commandLine.level = 4;
    Start(commandLine);
    bool loaderAtStart = false;
    Gameplay::Events::PlaybackStarted.Add(this, [&] {
        loaderAtStart = session->Runtime().Scenes().GetSceneByName("Loader") != nullptr;
    });
    RunUntil(66);
    Gameplay::Events::PlaybackStarted.Remove(this);
    ASSERT_TRUE(loaderAtStart) << "the tap came after the first scene had gone";
    EXPECT_EQ(session->Runtime().Scenes().GetSceneByName("Loader"), nullptr);
    int started = 0;
    for (const Enemy* enemy : Enemy::Instances()) {
        if (!enemy->IsActionStarted()) continue;
        ++started;
        EXPECT_TRUE(enemy->IsActionAnimationStarted()) << enemy->gameObject().Name();
    }
    EXPECT_GE(started, 3) << "the first room's two enemies and its hostage";
}

}  // namespace
