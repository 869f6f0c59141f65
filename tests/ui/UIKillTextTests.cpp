// The kill text: the highest-ranking variant that applies is typed out while fever mode is on;
// headshot kills in a row while the text is due form a streak that the headshot text counts.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "gameplay/ABTestFever.h"
#include "gameplay/EnemyDamageFixture.h"
#include "gameplay/Player.h"
#include "services/sdk/RemoteConfig.h"
#include "ui/UIKillText.h"

namespace {

using Classes::Impl::Gameplay::ABTestFever;
using Classes::Impl::SDK::RemoteConfig;
using Classes::Impl::UI::HeadshotTextVariant;
using Classes::Impl::UI::UIKillText;

// Checks the text building alone, without a scene. The list holds one format per streak length,
// starting at 1; {0} becomes the counted streak and {1} the "/5" mark.
TEST(HeadshotTextVariant, FormatsTheStreakWithMarksAtTheLabelsScaledSize) {
    HeadshotTextVariant variant;
    variant.TextFormats = {"HEADSHOT", "{0}", "{0}{1}!"};
    struct Case {
        int streak, fontSize;
        const char* expected;
    };
    // Marks are drawn at 0.8 of the label's size: 40 gives 32, and 14 gives 11.2, so the size
    // isn't cut to a whole number. A streak of 7 would need a seventh format and falls back to the
    // third.
    const Case cases[] = {
        {1, 40, "HEADSHOT"},
        {2, 40, "<size=32>x</size>2"},
        {3, 40, "<size=32>x</size>3<size=32>/5</size>!"},
        {7, 40, "<size=32>x</size>7<size=32>/5</size>!"},  // past the list: its last format
        {2, 14, "<size=11.2>x</size>2"},
    };
    for (const Case& c : cases) EXPECT_EQ(variant.Format(c.streak, c.fontSize), c.expected) << c.streak;
    // A placeholder is replaced wherever it occurs, not just the first time.
    variant.TextFormats = {"{1} and {1}"};
    EXPECT_EQ(variant.Format(1, 40), "<size=32>/5</size> and <size=32>/5</size>");
    // With an empty list there is no last format to fall back to, and the result is an empty text.
    variant.TextFormats.clear();
    EXPECT_EQ(variant.Format(2, 40), "");
}

// Turns fever on and builds a kill text whose variants each have a recognisable wording, so the
// shown content tells which one won. Kills come from real shots at new enemies.
class UIKillTextTest : public GameplayTests::EnemyDamageFixture {
protected:
    void SetUp() override {
        // The streak is static and outlives the fixture, so it is cleared both before and after
        // each test; otherwise one test's headshots would count in the next.
        UIKillText::ResetHeadshotSequence();
        EnemyDamageFixture::SetUp();
        RemoteConfig::SetValue(ABTestFever::RemoteKey, "on");
        scene->CreateGameObject("fever")->AddComponent<ABTestFever>();
        Engine::GameObject* root = scene->CreateGameObject("KillText");
        // Stays inactive until the fields below are filled in.
        root->SetActive(false);
        group = root->AddComponent<Engine::CanvasGroup>();
        group->Alpha = 0;
        killText = root->AddComponent<UIKillText>();
        killText->CG = group;
        killText->UnscaledDeltaTime = true;
        // Fades this short are over well within the half second that the visibility test waits.
        killText->ShowSmooth = killText->HideSmooth = 0.05f;
        // The tests' waits are chosen around this one second: 0.3 and 0.5 keep the text due, 1.2
        // and 1.5 let it expire.
        killText->ShownDuration = 1;
        Engine::GameObject* label = scene->CreateGameObject("Label");
        label->SetParent(root, false);
        killText->TextAnimator = label->AddComponent<Engine::Text>();
        killText->TextAnimator->FontSize = 40;
        killText->DefaultText.TextFormats = {"DEFAULT"};
        killText->FirstBloodText.TextFormats = {"FIRST"};
        killText->HeadshotText.TextFormats = {"HEAD {0}"};
        killText->ExplosionText.TextFormats = {"BOOM"};
        root->SetActive(true);
    }
    void TearDown() override {
        UIKillText::ResetHeadshotSequence();
        EnemyDamageFixture::TearDown();
    }

    /// Kills a new enemy with a shot through the head or the chest.
    void Kill(bool headshot) {
        // The running number gives each enemy its own name and place: e1 stands at 3, e2 at 6.
        ++made;
        Enemy* enemy = MakeEnemy("e" + std::to_string(made), static_cast<float>(made) * 3, 5);
        Shoot({headshot ? HeadHit(enemy, 5) : ChestHit(enemy, 5)});
    }
    std::string Shown() const { return killText->TextAnimator->Content; }

    int made = 0;
    Engine::CanvasGroup* group = nullptr;
    UIKillText* killText = nullptr;
};

TEST_F(UIKillTextTest, TheHighestRankingVariantThatAppliesIsShown) {
    Kill(true);
    EXPECT_EQ(Shown(), "HEAD <size=32>x</size>1") << "a first kill by a headshot: headshot over first blood";
    // Longer than the text is shown, so the next kill starts from an expired text.
    StepSeconds(1.5f);
    Kill(false);
    EXPECT_EQ(Shown(), "DEFAULT");
}

TEST_F(UIKillTextTest, AFirstKillShowsFirstBloodAndADisabledOrLaterVariantGivesWay) {
    killText->HeadshotText.Enabled = false;
    Kill(true);
    EXPECT_EQ(Shown(), "FIRST");
    StepSeconds(1.5f);
    // Raises the default text's minimum past the level being played. First blood is used up and
    // headshots are off, so the second kill has no variant left.
    killText->DefaultText.MinLevel = HostageLevel + 1;
    const float before = killText->PrevShowTime();
    Kill(false);
    EXPECT_EQ(Shown(), "FIRST") << "no variant applies: the last text stays";
    // A kill without a text must not renew the show time either, or the old text would stay due
    // for longer.
    EXPECT_FLOAT_EQ(killText->PrevShowTime(), before);
}

TEST_F(UIKillTextTest, HeadshotsInARowCountUpWhileTheTextIsDueAndStartAgainAfter) {
    Kill(true);
    EXPECT_EQ(UIKillText::CurrentHeadshotSequence(), 1);
    StepSeconds(0.5f);
    Kill(true);
    EXPECT_EQ(UIKillText::CurrentHeadshotSequence(), 2);
    EXPECT_EQ(Shown(), "HEAD <size=32>x</size>2");
    // Counted from the second kill, this is past the one second shown.
    StepSeconds(1.2f);
    EXPECT_EQ(UIKillText::CurrentHeadshotSequence(), 0) << "the text expired: the streak ends";
    Kill(true);
    EXPECT_EQ(UIKillText::CurrentHeadshotSequence(), 1);
    EXPECT_EQ(Shown(), "HEAD <size=32>x</size>1");
}

TEST_F(UIKillTextTest, ABodyShotKillKeepsTheStreakButDoesNotCountIt) {
    Kill(true);
    // Both waits together are 0.6 seconds, less than the second that the first text lasts, so the
    // streak survives even if the body shot doesn't renew it.
    StepSeconds(0.3f);
    Kill(false);
    EXPECT_EQ(UIKillText::CurrentHeadshotSequence(), 1);
    StepSeconds(0.3f);
    Kill(true);
    EXPECT_EQ(UIKillText::CurrentHeadshotSequence(), 2);
}

TEST_F(UIKillTextTest, TheTextFadesInWhileDueAndOutAfter) {
    Kill(false);
    StepSeconds(0.5f);
    EXPECT_TRUE(killText->ShouldBeVisible);
    EXPECT_GT(group->Alpha, 0.9f);
    // Now 1.5 seconds after the kill, half a second past the text's end, which leaves time for the
    // fade out.
    StepSeconds(1);
    EXPECT_FALSE(killText->ShouldBeVisible);
    EXPECT_LT(group->Alpha, 0.1f);
}

TEST_F(UIKillTextTest, WithFeverOffNoTextShowsAndTheStreakStaysAtZero) {
    // The component already exists, so the switch must take effect after setup too.
    RemoteConfig::SetValue(ABTestFever::RemoteKey, "off");
    for (int i = 0; i < 3; ++i) {
        Kill(true);
        EXPECT_EQ(UIKillText::CurrentHeadshotSequence(), 0);
        StepSeconds(0.3f);
        EXPECT_FALSE(killText->ShouldBeVisible);
        // Exactly 0, not merely small: no fade may even begin.
        EXPECT_FLOAT_EQ(group->Alpha, 0);
    }
}

TEST_F(UIKillTextTest, TheStreakEndsWhenThePlayerDies) {
    Kill(true);
    // Only single frames pass between the kill and the last check, far less than a second, so it
    // is the death that ends the streak and not the text expiring.
    Step();
    ASSERT_EQ(UIKillText::CurrentHeadshotSequence(), 1);
    Classes::Impl::Gameplay::Player::Instance()->Die(nullptr);
    Step();
    EXPECT_EQ(UIKillText::CurrentHeadshotSequence(), 0);
    EXPECT_FALSE(killText->ShouldBeVisible);
}

}  // namespace
