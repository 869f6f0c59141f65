// The skin offers in the real game: the free trial of the second level (the shotgun's triple
// derringer), lent for the level and kept for a rewarded video after it is finished; a refusal
// that lasts until a level is finished; and the before-run skin rectangle selling a locked skin
// of the carried weapon for a video.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/SessionFixture.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/ui/RawImage.h"
#include "gameplay/Door.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/maps/Map.h"
#include "gameplay/Player.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponSkinData.h"
#include "gameplay/WeaponSkinner.h"
#include "gameplay/World.h"
#include "services/sdk/HousePromotionScreen.h"
#include "ui/UISkinOffer.h"
#include "ui/UISkinRect.h"
#include "ui/WeaponRTPreview.h"

using namespace Classes;
using Impl::Gameplay::GameState;
using Impl::UI::UISkinOffer;
using Impl::UI::UISkinRect;

namespace {

// Levels count from zero, so 1 is the second level; finishing it leads to level number 2.
constexpr int TrialLevel = 1;
// Serves both as the skin's name and as the end of its stored key,
// WeaponSkinUnlocked.ShotgunTriple.
constexpr const char* TrialSkin = "ShotgunTriple";

class SkinOfferSessionTest : public AppTests::SessionFixture {
protected:
    // Takes the command line by value so that a caller can pass one already carrying an input
    // script; only the level is changed on it. The second of play afterwards gives the offers time
    // to appear.
    void StartOnLevel(int level, App::CommandLine commandLine = {}) {
        commandLine.level = level;
        Start(commandLine);
        RunFor(1.0f);
    }
    // RunUntil wants an absolute clock time, so the current time is added: at 1.0 s, RunFor(6)
    // runs to about 7.0 s. The clock is the unscaled one, so slow motion does not stretch the
    // wait.
    void RunFor(float seconds) { RunUntil(session->Runtime().GetClock().unscaledTime() + seconds); }

    static Impl::Gameplay::Weapon* Held() { return Impl::Gameplay::Player::Instance()->GetWeapon(); }
    // The skin applied to the model in the hands, which can differ from the weapon's CurrentSkin:
    // a lent trial skin is worn without being current. No weapon, no skinner and no applied skin
    // all read as "none".
    static std::string WornSkin() {
        const auto* skinner = Held() ? Held()->Skinner() : nullptr;
        return skinner && skinner->AppliedSkin() ? skinner->AppliedSkin()->Name() : "none";
    }
    // A key that was never written reads as 0, the same as a skin still locked.
    static int StoredInt(const std::string& key) { return Engine::KeyValueStore::Current()->GetInt(key, 0); }
    static Impl::Gameplay::Game& Game() { return *Impl::Gameplay::Game::Instance(); }
    /// The run starts and ends at the map's final door, or in the player's death.
    static void EndLevel(bool finished) {
        // Playback starts in both cases, so that the death or the door kick ends a run that has
        // begun.
        Impl::Gameplay::Events::OnPlaybackStarted();
        if (!finished) {
            Impl::Gameplay::Events::OnPlayerDeath();
            return;
        }
        std::vector<Impl::Gameplay::Door*> doors;
        Impl::Gameplay::Maps::Map::Loaded()->gameObject().GetComponentsInChildren(doors, true);
        // Kicking the first final door found ends the level and leaves the function. Getting past
        // the loop means the map has none, which is reported as a failure so that the checks that
        // follow are not misread.
        for (Impl::Gameplay::Door* door : doors)
            if (door->IsFinalDoor) return Impl::Gameplay::Events::OnDoorKicked(door);
        ADD_FAILURE() << "no final door";
    }

    /// Shows the house rewarded video, lets `seconds` pass and closes it.
    void WatchVideo(float seconds) {
        auto* promotion = Impl::SDK::HousePromotionScreen::Current();
        ASSERT_NE(promotion, nullptr);
        ASSERT_TRUE(promotion->IsShowing());
        // The time spent here decides the outcome: 0.5 s closes the video unrewarded, while
        // anything past RewardedSeconds earns the reward.
        RunFor(seconds);
        promotion->OnCloseClick();
        // A few more frames let the result of the closed video reach whoever asked for it.
        RunFor(0.1f);
    }
};

TEST_F(SkinOfferSessionTest, TheTrialBlocksTheTapIsLentForTheLevelAndIsKeptForAWatchedVideo) {
    // The tap comes at frame 300, about 5 s in at 60 frames a second. StartOnLevel runs 1 s and
    // the wait below 6 s more, so the tap falls inside that wait, while the trial is still
    // unanswered.
    App::CommandLine commandLine = TapAt(AppTests::FirstTapFrame);
    StartOnLevel(TrialLevel, commandLine);
    UISkinOffer& offer = *UISkinOffer::Instance();
    ASSERT_NE(offer.CurrentOffer(), nullptr);
    EXPECT_TRUE(UISkinOffer::IsBlockingInput());
    ASSERT_EQ(offer.ShownContent(), UISkinOffer::Content::FreeSkin);
    ASSERT_NE(offer.LivePreview(), nullptr);
    EXPECT_EQ(offer.LivePreview()->TargetSkin()->Name(), TrialSkin);
    EXPECT_TRUE(offer.LivePreview()->Animated());
    // The popup's image shows the live preview by sharing its texture name, so the two must stay
    // equal.
    EXPECT_EQ(offer.FreeSkinRawImage->Texture, offer.LivePreview()->TextureName());

    RunFor(6.0f);  // the scripted tap came and went
    EXPECT_EQ(Game().State(), GameState::BeforePlay) << "the tap is ignored while the trial waits";

    offer.OnFreeSkinResult(true);
    EXPECT_FALSE(UISkinOffer::IsBlockingInput());
    EXPECT_FALSE(offer.IsPopupShown());
    RunFor(0.2f);
    EXPECT_EQ(WornSkin(), TrialSkin);
    // Worn but neither current nor unlocked: the three checks together tell a loan from ownership.
    EXPECT_NE(Held()->CurrentSkin() ? Held()->CurrentSkin()->Name() : "", TrialSkin) << "lent, not stored";
    EXPECT_EQ(StoredInt(std::string("WeaponSkinUnlocked.") + TrialSkin), 0);

    EndLevel(true);
    EXPECT_FALSE(offer.IsFreeSkinAccepted());
    // The keep-it offer appears only after its own delay, so the wait is taken from the offer,
    // plus a small margin.
    RunFor(offer.RVOfferShowDelay + 0.1f);
    ASSERT_EQ(offer.ShownContent(), UISkinOffer::Content::RewardedVideo);
    EXPECT_EQ(offer.RVRawImage->Texture, offer.LivePreview()->TextureName());

    offer.OnRVResult(true);
    // Accepting opens the video, but the skin is granted only for watching it through. The offer
    // has to survive the early close, because the same answer is given again below.
    WatchVideo(0.5f);  // closed before the reward
    EXPECT_EQ(offer.ShownContent(), UISkinOffer::Content::RewardedVideo) << "an unfinished video leaves it up";
    EXPECT_EQ(StoredInt(std::string("WeaponSkinUnlocked.") + TrialSkin), 0);

    offer.OnRVResult(true);
    WatchVideo(Impl::SDK::HousePromotionScreen::Current()->RewardedSeconds + 0.2f);
    EXPECT_FALSE(offer.IsPopupShown());
    EXPECT_EQ(offer.LivePreview(), nullptr);
    EXPECT_EQ(StoredInt(std::string("WeaponSkinUnlocked.") + TrialSkin), 1);
    // Read from the World's shotgun template and not from Held(), to show that the kept skin is
    // set beyond the weapon lent for the level.
    const auto* shotgun = Impl::Gameplay::World::Instance()->GetWeaponTemplate(Impl::Gameplay::WeaponType::Shotgun);
    ASSERT_NE(shotgun->CurrentSkin(), nullptr);
    EXPECT_EQ(shotgun->CurrentSkin()->Name(), TrialSkin);
}

TEST_F(SkinOfferSessionTest, ARefusalHoldsThroughARetryAndFinishingALevelClearsIt) {
    StartOnLevel(TrialLevel);
    UISkinOffer& offer = *UISkinOffer::Instance();
    ASSERT_TRUE(offer.IsPopupShown());
    // Refusing sets the denied flag and frees the input at once, without waiting for a frame.
    offer.OnFreeSkinResult(false);
    EXPECT_TRUE(offer.IsFreeSkinDenied());
    EXPECT_FALSE(UISkinOffer::IsBlockingInput());

    EndLevel(false);
    // After a death PlayMap starts the same level again. The refusal must outlast that, or the
    // popup would return on every retry.
    Game().PlayMap();  // the retry
    RunFor(1.5f);
    EXPECT_FALSE(offer.IsPopupShown());
    EXPECT_TRUE(offer.IsFreeSkinDenied());
    EXPECT_NE(WornSkin(), TrialSkin);

    EndLevel(true);
    // Waits as long as the keep-it offer would need to show, so its absence is a real result and
    // not just an early look.
    RunFor(offer.RVOfferShowDelay + 0.1f);
    EXPECT_FALSE(offer.IsFreeSkinDenied());
    EXPECT_FALSE(offer.IsPopupShown()) << "no keep-it offer without the trial";
}

TEST_F(SkinOfferSessionTest, AnOwnedSkinIsNeverOffered) {
    // Written before the session starts so that its stored values already hold the unlocked skin.
    // The stream is a temporary, closed at the end of the statement, so the file is complete by
    // then.
    std::ofstream(data / "settings.json")
        << R"({"values": {"WeaponSkinUnlocked.ShotgunTriple": {"int": 1}}, "version": 1})";
    StartOnLevel(TrialLevel);
    EXPECT_EQ(UISkinOffer::Instance()->GetOfferToShow(), nullptr);
    EXPECT_FALSE(UISkinOffer::Instance()->IsPopupShown());
    EXPECT_FALSE(UISkinOffer::IsBlockingInput());
}

TEST_F(SkinOfferSessionTest, TheSkinRectangleSellsALockedSkinOfTheCarriedWeaponForAVideo) {
    // Level 2 is used because the rectangle stays hidden on levels 0 and 1, as the next test
    // shows.
    StartOnLevel(2);
    UISkinRect& rect = *UISkinRect::Instance();
    ASSERT_TRUE(rect.Root->activeSelf());
    ASSERT_NE(rect.OfferedSkin(), nullptr);
    // The name is copied before the sale, so the checks after it do not depend on what the
    // rectangle offers by then.
    const std::string skin = rect.OfferedSkin()->Name();
    EXPECT_FALSE(Impl::Gameplay::Weapon::IsSkinUnlocked(*rect.OfferedSkin()));
    EXPECT_NE(std::find(Held()->Skins.begin(), Held()->Skins.end(), rect.OfferedSkin()), Held()->Skins.end());
    ASSERT_NE(rect.LivePreview(), nullptr);
    EXPECT_EQ(rect.Preview->Texture, rect.LivePreview()->TextureName());

    rect.OnClick();
    // OnClick has to open the video directly: WatchVideo asserts that it is already showing.
    WatchVideo(Impl::SDK::HousePromotionScreen::Current()->RewardedSeconds + 0.2f);
    EXPECT_EQ(StoredInt("WeaponSkinUnlocked." + skin), 1);
    EXPECT_EQ(WornSkin(), skin);
    ASSERT_NE(Held()->CurrentSkin(), nullptr);
    EXPECT_EQ(Held()->CurrentSkin()->Name(), skin);
}

TEST_F(SkinOfferSessionTest, TheSkinRectangleStaysAwayBelowItsLevelAndWhileATrialIsDue) {
    // Level 0 is below the rectangle's own level; on level 1 the pending trial keeps it away.
    for (const int level : {0, TrialLevel}) {
        SCOPED_TRACE(level);
        StartOnLevel(level);
        EXPECT_FALSE(UISkinRect::Instance()->Root->activeSelf());
        EXPECT_EQ(UISkinRect::Instance()->LivePreview(), nullptr);
        Restart();
    }
}

TEST_F(SkinOfferSessionTest, TheSkinRectangleComesBackOnTheNextLevel) {
    StartOnLevel(TrialLevel);
    // Answering the trial does not bring the rectangle back on the same level; it takes the
    // finished level and the PlayMap below.
    UISkinOffer::Instance()->OnFreeSkinResult(false);
    ASSERT_FALSE(UISkinRect::Instance()->Root->activeSelf());
    EndLevel(true);
    Game().PlayMap();
    RunFor(1.5f);
    EXPECT_EQ(Game().LevelNumber(), TrialLevel + 1);
    EXPECT_TRUE(UISkinRect::Instance()->Root->activeSelf());
    EXPECT_NE(UISkinRect::Instance()->LivePreview(), nullptr);
}

}  // namespace
