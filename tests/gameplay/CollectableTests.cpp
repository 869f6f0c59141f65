// Coins: a shot collects one (once) and goes on to the enemy behind it; the balance is stored
// and survives map loads, the run count does not; a corrupt stored balance falls back once.
#include <gtest/gtest.h>

#include "core/CrossSession.h"
#include "engine/Clock.h"
#include "engine/KeyValueStore.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/Collectable.h"
#include "gameplay/WeaponFixture.h"

using namespace Classes::Impl::Gameplay;

namespace {

class CollectableTest : public GameplayTests::WeaponFireTest {
protected:
    // Counts the collected events, so a test can tell one collection from several even when the
    // balance looks right.
    CollectableTest() { Events::CollectableClicked.Add(this, [this](Collectable*) { ++clicked; }); }
    Collectable* AddCoin(float z) {
        Engine::GameObject* object = scene->CreateGameObject("Coin");
        object->SetLayer(GameLayers::Collectable);
        object->transform().SetPosition({0, 0, z});
        object->AddComponent<Engine::SphereCollider>();
        auto* coin = object->AddComponent<Collectable>();
        // Goes over the addresses of the two piece fields, so one loop creates both halves and
        // stores them in the coin. They start as inactive children, out of sight until the coin
        // breaks.
        for (auto* piece : {&coin->LeftPiece, &coin->RightPiece}) {
            Engine::GameObject* half = scene->CreateGameObject("Half");
            half->SetParent(object, false);
            *piece = half->AddComponent<Engine::Rigidbody>();
            half->SetActive(false);
        }
        return coin;
    }
    int clicked = 0;
};

TEST_F(CollectableTest, AShotThroughACoinCollectsItOnceAndStillKillsTheEnemyBehind) {
    Collectable* coin = AddCoin(4);
    // Coin at z 4 and enemy at z 8 stand in one line, so a single shot has to pass through the
    // first to reach the second.
    Enemy* enemy = AddEnemy("Behind", 8);
    slowmotion->In(5, "", false);
    Tap();
    EXPECT_TRUE(coin->IsClicked());
    EXPECT_TRUE(enemy->IsDead());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].size(), 2u) << "the coin and the enemy both took the shot";
    EXPECT_EQ(Collectable::Amount(), 1);
    EXPECT_EQ(Collectable::AmountCollectedInThisRun(), 1);

    StepSeconds(0.3f);  // past the fire interval; the coin is still there while it flashes
    Tap();
    // A second shot and a direct click both hit the coin while it still exists; neither may raise
    // the event or the balance again.
    coin->OnClick();
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(Collectable::Amount(), 1) << "a collected coin adds nothing more";
}

TEST_F(CollectableTest, ACollectedCoinFlashesThenBreaksIntoTwoFlyingHalves) {
    Collectable* coin = AddCoin(4);
    // A Ref, not a raw pointer, because the half is destroyed during the test and the Ref then
    // tests false.
    Engine::Ref<Engine::Rigidbody> left = coin->LeftPiece;
    coin->OnClick();
    EXPECT_TRUE(coin->gameObject().activeSelf()) << "it flashes first";
    StepSeconds(coin->FadeTween.Time + 0.05f);
    EXPECT_FALSE(coin->gameObject().activeSelf());
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->gameObject().activeSelf());
    EXPECT_EQ(left->gameObject().Parent(), nullptr) << "detached from the coin";
    StepSeconds(0.1f);
    EXPECT_GT(Engine::Vec::Magnitude(left->velocity()), 0.1f);
    // StepSeconds counts real time, so the lifetime is divided by the scale: at a scale of 0.5 it
    // takes twice as long to pass.
    StepSeconds(Collectable::PieceLifetime / Engine::Time::timeScale());  // game seconds
    EXPECT_FALSE(left) << "destroyed a while after its launch";
}

TEST_F(CollectableTest, LoadingTheNextMapResetsTheRunCountButKeepsTheBalance) {
    Collectable::IncreaseAmount(3);
    // The balance is kept without the multiplier: 3 coins stand for 3 * 10 = 30.
    EXPECT_EQ(Collectable::Amount() * Collectable::GlobalMultiplier, 30);
    game->PlayMap();
    // IncreaseAmount raised both counts; the map load clears only this one.
    EXPECT_EQ(Collectable::AmountCollectedInThisRun(), 0);
    EXPECT_EQ(Collectable::Amount(), 3);
    Classes::Core::CrossSession::ResetForNewRun();
    Collectable::Startup(nullptr);  // a restart reads the stored balance
    EXPECT_EQ(Collectable::Amount(), 3);
}

TEST_F(CollectableTest, ACorruptStoredBalanceCountsAsZeroIsReportedOnceAndLosesNothingElse) {
    Engine::KeyValueStore& store = *Engine::KeyValueStore::Current();
    // Text that is no number, beside an unrelated valid key that has to survive the fallback.
    store.SetString("CSV_CoinsAmount", "lots");
    store.SetInt("WeaponUnlockInAdvance.Crossbow", 1);
    Collectable::Startup(nullptr);
    // Cleared after Startup, so the count below covers only the five reads, which together may log
    // one error.
    capture.Sink().Clear();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Collectable::Amount(), 0);
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, "CSV_CoinsAmount"), 1);
    // Adds to the fallback of 0, so the corrupt text is replaced by "2".
    Collectable::IncreaseAmount(2);
    EXPECT_EQ(store.GetString("CSV_CoinsAmount"), "2");
    EXPECT_EQ(store.GetInt("WeaponUnlockInAdvance.Crossbow"), 1);
}

}  // namespace
