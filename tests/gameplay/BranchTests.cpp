// Branches of a run: when they are on, the paused offer that steers the character to the
// branch's start and its look target, keeping on, switching to the branch's run after a
// granted video, and the door that stands open on the branch route.
#include "gameplay/Branch.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/AuthoringMode.h"
#include "gameplay/Door.h"
#include "gameplay/PlayerFixture.h"
#include "services/sdk/AdvertisingNetwork.h"
#include "services/sdk/RemoteConfig.h"
#include "ui/UIBranch.h"
#include "ui/UIGameplayGroup.h"

using namespace Classes::Impl::Gameplay;
using Classes::Impl::SDK::RemoteConfig;
using Classes::Impl::UI::UIBranch;

namespace {

/// A rewarded video that is granted or refused at once.
class VideoNetwork final : public Classes::Impl::SDK::IAdvertisingNetwork {
public:
    explicit VideoNetwork(bool grant) : grant(grant) {}
    bool IsInterstitialAvailable() const override { return false; }
    void ShowInterstitial(std::function<void(bool)> done) override { done(false); }
    bool IsRewardedVideoAvailable() const override { return true; }
    // Calls done before returning, so a test can check the outcome right after NewRecord without
    // stepping.
    void ShowRewardedVideo(std::string_view, std::function<void(bool)> done) override { done(grant); }
    bool grant;
};

// The constructor turns branches on, so a test that wants them off has to overwrite the remote
// value before it builds its fork. MakeFork has to come before Offer, which uses the player and
// the branch it creates.
class BranchTest : public GameplayTests::PlayerFixture {
protected:
    BranchTest() { RemoteConfig::SetValue(Branch::SupportedKey, "true"); }

    /// The character on a run along +z at height 0.5 with a camera roll; a branch whose start
    /// is off the route and whose run walks along x; the branch screen.
    void MakeFork() {
        // Five frames, at 0 to 4 seconds, leave room for the one second that Offer plays and the
        // stepping after it.
        auto run = Run({0, 1, 2, 3, 4});
        for (auto& f : run->Timeline.Frames) {
            f.Position.y = 0.5f;
            f.CameraDutch = 12;
        }
        MakePlayer(run);
        Engine::GameObject* fork = scene->CreateGameObject("Fork");
        branch = fork->AddComponent<Branch>();
        branchRun = Run({0, 1, 2});
        // x goes from 10 at time 0 to 12 at time 2, well away from the main run at x 0, so the
        // position alone tells which run is playing.
        for (auto& f : branchRun->Timeline.Frames) f.Position = {10 + f.Time, 0, 0};
        branch->BranchAsset = branchRun;
        Engine::GameObject* start = scene->CreateGameObject("Start");
        // The height of 7 differs from the run's 0.5 on purpose: only x and z may be taken from
        // the start.
        start->transform().SetPosition({3, 7, 2});
        branch->StartPosition = &start->transform();
        Engine::GameObject* look = scene->CreateGameObject("Look");
        // Straight ahead of the start along z, 1.6 above the run's height of 0.5.
        look->transform().SetPosition({3, 1.6f + 0.5f, 12});
        branch->LookTarget = &look->transform();

        Engine::GameObject* screen = scene->CreateGameObject("BranchScreen");
        screen->AddComponent<Engine::CanvasGroup>();
        auto* group = screen->AddComponent<Classes::Impl::UI::UIGameplayGroup>();
        // Starts hidden, so activeSelf later tells whether the branch screen was opened.
        screen->SetActive(false);
        ui = scene->CreateGameObject("UIBranch")->AddComponent<UIBranch>();
        ui->Root = group;
    }
    void SetNetwork(bool grant) {
        // The current network is shared state, not part of the scene; it has to be set before
        // NewRecord asks for a video.
        Classes::Impl::SDK::IAdvertisingNetwork::SetCurrent(std::make_shared<VideoNetwork>(grant));
    }
    /// Plays the run for a second and offers the branch.
    void Offer() {
        playback->StartPlaying();
        StepSeconds(1);
        playback->EnterBranch(*branch);
    }

    // Null until MakeFork, or the door test, fills it in.
    Branch* branch = nullptr;
    std::shared_ptr<RecordAsset> branchRun;
    UIBranch* ui = nullptr;
};

TEST_F(BranchTest, BranchesAreOnInTheAuthoringToolOrWhenTheRemoteValueSaysSo) {
    // The authoring tool wins over any remote value. Outside it only the exact text "true" counts:
    // "True" and an unset value both leave branches off.
    const struct {
        bool authoring;
        const char* value;  // null: not set
        bool supported;
    } cases[] = {
        {false, nullptr, false}, {false, "false", false}, {false, "true", true}, {false, "True", false},
        {true, nullptr, true},   {true, "false", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "authoring " << c.authoring << ", value " << (c.value ? c.value : "unset"));
        // Clears the constructor's "true" and the previous case's value, so that a null value
        // really means unset.
        RemoteConfig::Reset();
        if (c.value) RemoteConfig::SetValue(Branch::SupportedKey, c.value);
        AuthoringMode::SetActive(c.authoring);
        EXPECT_EQ(Branch::IsSupported(), c.supported);
    }
}

TEST_F(BranchTest, WithBranchesOffEnteringABranchChangesNothing) {
    RemoteConfig::SetValue(Branch::SupportedKey, "false");
    MakeFork();
    Offer();
    const float time = playback->Time();
    StepSeconds(0.5f);
    EXPECT_EQ(playback->ActiveBranch(), nullptr);
    EXPECT_FALSE(playback->IsPaused());
    // Half a second of stepping has to move the run on by nearly as much; the 0.4 leaves slack for
    // frame steps.
    EXPECT_GT(playback->Time(), time + 0.4f);
    EXPECT_FALSE(ui->IsShown());
    EXPECT_FALSE(ui->Root->gameObject().activeSelf());
}

TEST_F(BranchTest, WhileOfferedTheRunHoldsAndTheCharacterStandsAtTheStartLookingAtTheTarget) {
    MakeFork();
    Offer();
    EXPECT_EQ(playback->ActiveBranch(), branch);
    EXPECT_TRUE(playback->IsPaused());
    EXPECT_TRUE(ui->IsShown());
    EXPECT_EQ(ui->CurrentBranch(), branch);
    const float time = playback->Time();
    // Two seconds give the character and camera time to reach the start, while the run's own time
    // must not move at all.
    StepSeconds(2);
    EXPECT_FLOAT_EQ(playback->Time(), time);
    // The start's x and z with the run's height; the camera on the target, without roll.
    const Engine::Vector3 at = player->transform().position();
    EXPECT_NEAR(at.x, 3, 1e-3f);
    EXPECT_NEAR(at.y, 0.5f, 1e-3f);
    EXPECT_NEAR(at.z, 2, 1e-3f);
    const Engine::Vector3 toTarget = branch->LookTarget->position() - player->CameraPivot->position();
    // Compares whole rotations as one angle, with half a degree of slack, so yaw and pitch are
    // both covered.
    EXPECT_LT(Engine::Rotation::Angle(player->CameraPivot->rotation(), Engine::Rotation::LookRotation(toTarget)), 0.5f);
    // The run's frames carry a roll of 12, so a value near 0 shows that the offer removed it.
    EXPECT_NEAR(player->VirtualCamera->Dutch, 0, 1e-3f);
}

TEST_F(BranchTest, KeepingOnResumesTheCurrentRun) {
    MakeFork();
    // Holds the run from before the offer, to show that keeping on does not swap it.
    auto run = playback->RecordAsset;
    Offer();
    const float time = playback->Time();
    ui->KeepPlaying();
    EXPECT_EQ(playback->ActiveBranch(), nullptr);
    EXPECT_FALSE(playback->IsPaused());
    EXPECT_FALSE(ui->IsShown());
    EXPECT_FALSE(ui->Root->gameObject().activeSelf());
    StepSeconds(0.5f);
    EXPECT_EQ(playback->RecordAsset, run);
    EXPECT_GT(playback->Time(), time + 0.4f);
    // Back on the route.
    StepSeconds(1);
    // The offer had moved the character to x 3; the route runs along z at x 0, so x has to return
    // to 0.
    EXPECT_NEAR(player->transform().position().x, 0, 0.05f);
}

// The parameter says whether the network grants the video.
class BranchVideoTest : public BranchTest, public testing::WithParamInterface<bool> {};

TEST_P(BranchVideoTest, ANewRunNeedsAWatchedVideo) {
    const bool granted = GetParam();
    MakeFork();
    SetNetwork(granted);
    Offer();
    ui->NewRecord();
    // A refusal leaves the whole offer standing: screen up, run paused, branch active and the old
    // run loaded. A grant reverses each of these.
    EXPECT_EQ(ui->IsShown(), !granted);
    EXPECT_EQ(ui->Root->gameObject().activeSelf(), !granted);
    EXPECT_EQ(playback->IsPaused(), !granted);
    EXPECT_EQ(playback->ActiveBranch(), granted ? nullptr : branch);
    EXPECT_EQ(playback->RecordAsset == branchRun, granted);
    if (!granted) return;
    // The branch's run plays from its start.
    EXPECT_TRUE(playback->IsPlaying());
    // Nothing has stepped since the switch, while the old run stood near 1 second, so a small time
    // shows that playback restarted.
    EXPECT_LT(playback->Time(), 0.1f);
    // Three seconds outlast the two-second run, so the character rests at its last frame, x = 10 +
    // 2 = 12.
    StepSeconds(3);
    EXPECT_NEAR(player->transform().position().x, 12, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Video, BranchVideoTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Granted" : "Refused"; });

TEST_F(BranchTest, TheBranchDoorStandsOpenAndSwingsShutOnRealTimeWhenTheBranchIsOffered) {
    for (const bool supported : {false, true}) {
        SCOPED_TRACE(supported ? "supported" : "not supported");
        RemoteConfig::SetValue(Branch::SupportedKey, supported ? "true" : "false");
        MakePlayer(Run({0, 1, 2}));
        Engine::GameObject* doorObject = scene->CreateGameObject("Door");
        const Engine::Quaternion closed = Engine::Rotation::Euler(0, 30, 0);
        doorObject->transform().SetRotation(closed);
        Door* door = doorObject->AddComponent<Door>();
        Engine::GameObject* fork = scene->CreateGameObject("Fork");
        // The fork is inactive while its component is set up, so the door and the tween are in
        // place when SetActive(true) lets the branch open the door.
        fork->SetActive(false);
        branch = fork->AddComponent<Branch>();
        branch->BranchDoor = door;
        branch->BranchDoorCloseTween = {0.5f, Engine::Ease::Linear};
        fork->SetActive(true);
        const float open = Engine::Rotation::Angle(doorObject->transform().rotation(), closed);
        // Angle gives the size of the swing but not its direction; the check on y below settles
        // that: 30 closed + 120 open = 150.
        EXPECT_NEAR(open, supported ? 120 : 0, 0.01f);
        if (!supported) continue;
        EXPECT_NEAR(Engine::Rotation::ToEuler(doorObject->transform().rotation()).y, 150, 0.01f);

        // At scale 0 a close driven by game time would never move.
        Engine::Time::SetTimeScale(0);  // the close runs on real time
        playback->EnterBranch(*branch);
        StepSeconds(0.25f);
        // Half of the 0.5 s linear close leaves 120 * 0.5 = 60 degrees. At 240 degrees a second
        // one frame matters, hence the tolerance of 3.
        EXPECT_NEAR(Engine::Rotation::Angle(doorObject->transform().rotation(), closed), 60, 3);
        StepSeconds(0.5f);
        EXPECT_NEAR(Engine::Rotation::Angle(doorObject->transform().rotation(), closed), 0, 0.01f);
        // The scale is global, so it is put back before anything else runs.
        Engine::Time::SetTimeScale(1);
    }
}

}  // namespace
