// The branch screen: it fades in when shown, keeping on completes at once, a new run completes
// only after a watched video named after the loaded map, and a late video answer for a screen
// already closed does nothing.
#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/CanvasGroup.h"
#include "gameplay/GameFixture.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"
#include "services/sdk/AdvertisingNetwork.h"
#include "ui/UIBranch.h"
#include "ui/UIGameplayGroup.h"

using Classes::Impl::UI::UIBranch;

namespace {

/// Rewarded videos whose answers the test gives when it likes.
class HeldVideoNetwork final : public Classes::Impl::SDK::IAdvertisingNetwork {
public:
    bool IsInterstitialAvailable() const override { return false; }
    void ShowInterstitial(std::function<void(bool)> done) override { done(false); }
    bool IsRewardedVideoAvailable() const override { return true; }
    // Keeps the request instead of answering it, so a test can answer after the screen has
    // changed. Both lists grow together: request n has its context and its answer at the same
    // index n.
    void ShowRewardedVideo(std::string_view context, std::function<void(bool)> done) override {
        contexts.emplace_back(context);
        pending.push_back(std::move(done));
    }
    // Runs the held answer of a request, counted from 0; `at` throws for a request that was never
    // made. The answer stays in the list, so one request can be answered twice, which the
    // late-video test uses.
    void Answer(size_t request, bool watched) { pending.at(request)(watched); }

    std::vector<std::string> contexts;
    std::vector<std::function<void(bool)>> pending;
};

// Puts a loaded map called Harbour behind a hidden branch screen and swaps in the held-video
// network, so a test decides when, and whether, a requested video counts as watched.
class UIBranchTest : public GameplayTests::GameFixture {
protected:
    UIBranchTest() {
        WriteResource("BuildMaps/Harbour", R"({"object": {"name": "Harbour", "components": [{"type": "Map"}]}})");
        WriteResource("BuildMaps/MapBounds", R"({"object": {}})");
        StartRuntime(content.Path());
        auto* world = scene->CreateGameObject("World")->AddComponent<Classes::Impl::Gameplay::World>();
        // The prefab stays in a member because the world is given only a raw pointer to a
        // component inside it; the shared pointer keeps that template alive for the whole test.
        mapTemplate = runtime->GetResources().LoadPrefab("BuildMaps/Harbour");
        world->LoadMapFromTemplate(mapTemplate->GetComponent<Classes::Impl::Gameplay::Maps::Map>(),
                                   Classes::Impl::Gameplay::Maps::MapSource::MainList, 0);
        Engine::GameObject* screen = scene->CreateGameObject("BranchScreen");
        group = screen->AddComponent<Engine::CanvasGroup>();
        auto* root = screen->AddComponent<Classes::Impl::UI::UIGameplayGroup>();
        root->UnscaledDeltaTime = true;
        // The screen starts off, so an active root in a test is the work of Show. UIBranch sits on
        // an object of its own and stays active while its root is hidden.
        screen->SetActive(false);
        ui = scene->CreateGameObject("UIBranch")->AddComponent<UIBranch>();
        ui->Root = root;
        network = std::make_shared<HeldVideoNetwork>();
        Classes::Impl::SDK::IAdvertisingNetwork::SetCurrent(network);
    }
    void Show() {
        // Appends rather than overwrites, so a double completion is seen: empty means still open,
        // {false} kept playing, {true} a new run.
        ui->Show(nullptr, [this](bool newRun) { results.push_back(newRun); });
    }
    bool RootActive() const { return group->gameObject().activeSelf(); }

    std::shared_ptr<Engine::Prefab> mapTemplate;
    Engine::CanvasGroup* group = nullptr;
    UIBranch* ui = nullptr;
    std::shared_ptr<HeldVideoNetwork> network;
    std::vector<bool> results;
};

TEST_F(UIBranchTest, ShowingActivatesTheScreenAndFadesItIn) {
    // Alpha starts at the end value on purpose: reading 0 straight after Show, before any frame,
    // proves that Show itself resets it.
    group->Alpha = 1;
    Show();
    EXPECT_TRUE(ui->IsShown());
    EXPECT_TRUE(RootActive());
    EXPECT_FLOAT_EQ(group->Alpha, 0);
    StepSeconds(1);
    EXPECT_NEAR(group->Alpha, 1, 1e-3f);
    EXPECT_TRUE(results.empty());
}

TEST_F(UIBranchTest, KeepingOnCompletesOnceWithoutANewRun) {
    Show();
    ui->KeepPlaying();
    // The second press meets a closed screen. A repeated completion would leave {false, false}.
    ui->KeepPlaying();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(ui->IsShown());
    EXPECT_FALSE(RootActive());
    EXPECT_TRUE(network->contexts.empty());
}

TEST_F(UIBranchTest, ANewRunAsksForAVideoNamedAfterTheMapAndCompletesOnlyWhenItWasWatched) {
    Show();
    ui->NewRecord();
    // The context is "Branch_" plus the map's name. Stopping here on a mismatch also keeps
    // Answer(0) from asking for a request that isn't there.
    ASSERT_EQ(network->contexts, std::vector<std::string>{"Branch_Harbour"});
    // An unwatched video leaves the offer open, so the player can ask again; that second request
    // gets index 1.
    network->Answer(0, false);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(ui->IsShown());
    EXPECT_TRUE(RootActive());

    ui->NewRecord();
    network->Answer(1, true);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(RootActive());
}

TEST_F(UIBranchTest, AVideoWatchedAfterTheScreenClosedChangesNothing) {
    Show();
    ui->NewRecord();
    ui->KeepPlaying();
    network->Answer(0, true);
    EXPECT_EQ(results, std::vector<bool>{false});

    // Nor does it complete a later offer.
    Show();
    // Answers the first offer's request again while a second offer is open. Checking only that the
    // screen is shown would let this through, so an answer has to belong to the offer that asked
    // for it.
    network->Answer(0, true);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(ui->IsShown());
}

TEST_F(UIBranchTest, TheButtonsReachTheScreenByName) {
    // The rows run in order on one shown screen, so the expected values add up: NewRecord asks for
    // one video, KeepPlaying adds false without another video, and the unknown name Close changes
    // neither.
    const struct {
        const char* method;
        bool handled;
        size_t videos;
        std::vector<bool> results;
    } cases[] = {
        {"NewRecord", true, 1, {}},
        {"KeepPlaying", true, 1, {false}},
        {"Close", false, 1, {false}},
    };
    Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(ui->InvokeMethod(c.method), c.handled);
        EXPECT_EQ(network->contexts.size(), c.videos);
        EXPECT_EQ(results, c.results);
    }
}

}  // namespace
