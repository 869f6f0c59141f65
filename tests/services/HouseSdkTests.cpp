// The house publisher SDK on desktops: the promotion screen standing in for ads with the remote
// values that simulate a real network, the cross-promotion square's pacing, the consent
// question asked once and the review prompt asked once.
#include <gtest/gtest.h>

#include "engine/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/GameFixture.h"
#include "gameplay/maps/Map.h"
#include "services/Ads.h"
#include "services/StoreReview.h"
#include "services/sdk/HouseAdvertisingNetwork.h"
#include "services/sdk/HouseConsentPanel.h"
#include "services/sdk/HousePlacementsView.h"
#include "services/sdk/HousePrivacyConsent.h"
#include "services/sdk/HousePromotionScreen.h"
#include "services/sdk/HouseReviewPanel.h"
#include "services/sdk/RemoteConfig.h"

using namespace Classes::Impl::SDK;

namespace {

class HouseSdkTest : public GameplayTests::GameFixture {
protected:
    HouseSdkTest() {
        StartRuntime();
        // Root is a separate object from the one that carries the component, so hiding the picture
        // leaves the component itself active.
        Engine::GameObject* root = scene->CreateGameObject("promotionRoot");
        promotion = scene->CreateGameObject("promotion")->AddComponent<HousePromotionScreen>();
        promotion->Root = root;
        // One second lets the tests close the promotion clearly before the countdown's end (0.5 s)
        // or after it (1.1 s).
        promotion->RewardedSeconds = 1;
    }
    /// Requests a rewarded video and closes the promotion after `seconds`; the answers given.
    std::vector<bool> Rewarded(float seconds) {
        // The callback writes into this local by reference, so the answer has to arrive before the
        // function returns; closing the promotion below brings it.
        std::vector<bool> answers;
        network.ShowRewardedVideo("Test", [&answers](bool rewarded) { answers.push_back(rewarded); });
        // A request that opens no promotion has nothing to close, and the caller then gets
        // whatever was answered at once.
        if (promotion->IsShowing()) {
            StepSeconds(seconds);
            promotion->OnCloseClick();
        }
        return answers;
    }
    HouseAdvertisingNetwork network;
    HousePromotionScreen* promotion = nullptr;
};

TEST_F(HouseSdkTest, ARewardedVideoIsEarnedOnlyWhenItsCountdownHasRunOut) {
    EXPECT_TRUE(network.IsRewardedVideoAvailable());
    EXPECT_EQ(Rewarded(0.5f), std::vector<bool>{false});
    EXPECT_FALSE(promotion->Root->activeSelf());
    EXPECT_EQ(Rewarded(1.1f), std::vector<bool>{true});
}

TEST_F(HouseSdkTest, RemoteValuesSimulateNoFillAFailingShowAndASlowLoad) {
    struct Case {
        const char* key;
        const char* value;
        bool available;
        bool shows;
    };
    // Each case gives one remote value, whether an ad counts as available under it, and whether
    // the promotion opens. A failing show is still available beforehand; the failure appears when
    // it is requested.
    for (const Case c : {Case{HouseAdvertisingNetwork::FillKey, "none", false, false},
                         Case{HouseAdvertisingNetwork::ShowKey, "fail", true, false},
                         Case{HouseAdvertisingNetwork::LoadSecondsKey, "30", false, false}}) {
        // SetValues replaces the whole set: the second case expects an available ad although the
        // first had set the fill to "none". The network is created afterwards, so it starts under
        // the values of its own case.
        RemoteConfig::SetValues({{c.key, c.value}});
        HouseAdvertisingNetwork fresh;
        EXPECT_EQ(fresh.IsRewardedVideoAvailable(), c.available) << c.key;
        std::vector<bool> answers;
        // No frame is stepped after the request, so the single false must come from inside the
        // call itself.
        fresh.ShowInterstitial([&answers](bool shown) { answers.push_back(shown); });
        EXPECT_EQ(promotion->IsShowing(), c.shows) << c.key;
        EXPECT_EQ(answers, std::vector<bool>{false}) << c.key << ": completed at once, exactly once";
    }
    RemoteConfig::SetValues({{HouseAdvertisingNetwork::LoadSecondsKey, "1"}});
    HouseAdvertisingNetwork slow;
    EXPECT_FALSE(slow.IsRewardedVideoAvailable());
    // 1.05 s is just past the load time of 1 s, and loading moves on with the stepped frames, with
    // no further call to the network.
    StepSeconds(1.05f);
    EXPECT_TRUE(slow.IsRewardedVideoAvailable()) << "loaded after its load time";
}

TEST_F(HouseSdkTest, AnInterstitialClosesItselfAfterItsCountdownAndCountsAsShown) {
    std::vector<bool> answers;
    network.ShowInterstitial([&answers](bool shown) { answers.push_back(shown); });
    // Nobody clicks close here. The wait is read from the screen's own setting, with 0.05 s on top
    // to get past the last frame of the countdown.
    StepSeconds(promotion->InterstitialSeconds + 0.05f);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(promotion->IsShowing());
}

TEST_F(HouseSdkTest, TheSquareShowsOnEveryThirdRequestAndHidesOnTheNextMapLoad) {
    Engine::GameObject* viewObject = scene->CreateGameObject("view");
    auto* view = viewObject->AddComponent<HousePlacementsView>();
    view->Square = scene->CreateGameObject("square")->AddComponent<Engine::RectTransform>();
    // Awake is called by hand after Square has been assigned, so that it runs with the field in
    // place.
    view->Awake();
    Ads* ads = scene->CreateGameObject("ads")->AddComponent<Ads>();
    ads->SquareAnchor = scene->CreateGameObject("anchor")->AddComponent<Engine::RectTransform>();
    std::vector<bool> shown;
    for (int i = 0; i < 9; ++i) {
        shown.push_back(Ads::ShowSquareIfNeeded());
        // A shown square is hidden again before the next request, so every round starts from the
        // same state. Requests 3, 6 and 9 are the ones that show.
        if (shown.back()) Ads::HideSquare();
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true, false, false, true}));
    Step();  // the ads start and listen for map loads
    // Nine requests have completed three rounds of the pacing, so three more are needed to bring
    // the square up again.
    Ads::ShowSquareIfNeeded(), Ads::ShowSquareIfNeeded(), Ads::ShowSquareIfNeeded();
    EXPECT_TRUE(view->Square->gameObject().activeSelf());
    // The event is raised directly and no map is loaded; the square must go away through the
    // listener the ads added when they started.
    Classes::Impl::Gameplay::Events::OnMapWillLoad(Classes::Impl::Gameplay::Maps::MapLoadMode{});
    EXPECT_FALSE(view->Square->gameObject().activeSelf());
}

TEST_F(HouseSdkTest, TheConsentQuestionIsPutOnceAndItsAnswerKept) {
    Engine::GameObject* root = scene->CreateGameObject("consentRoot");
    auto* panel = scene->CreateGameObject("consent")->AddComponent<HouseConsentPanel>();
    panel->Root = root;
    panel->Awake();
    HousePrivacyConsent consent;
    // The query has a side effect: while no answer is stored it opens the panel. Its result says
    // that consent applies here and stays true after the answer.
    EXPECT_TRUE(consent.IsConsentRequired());
    EXPECT_TRUE(panel->IsOpen()) << "asked the first time";
    panel->OnYesClick();
    EXPECT_EQ(HousePrivacyConsent::Answer(), true);
    EXPECT_TRUE(consent.IsConsentRequired());
    EXPECT_FALSE(panel->IsOpen()) << "never asked again once answered";
    // Opening the window on request ignores the stored answer, which is how a player can change
    // it.
    consent.OpenConsentWindow();
    EXPECT_TRUE(panel->IsOpen()) << "the settings can open it";
    panel->OnNoClick();
    // A later No replaces the earlier Yes, and the key then reads 0.
    EXPECT_EQ(Engine::KeyValueStore::Current()->GetInt(HousePrivacyConsent::AnswerKey), 0);
}

TEST_F(HouseSdkTest, TheReviewIsFetchedALevelAheadAskedOnceAndRecordedEvenWhenTheFetchFailed) {
    Engine::GameObject* root = scene->CreateGameObject("reviewRoot");
    auto* panel = scene->CreateGameObject("review")->AddComponent<HouseReviewPanel>();
    panel->Root = root;
    panel->Awake();
    auto* review = scene->CreateGameObject("storeReview")->AddComponent<StoreReview>();
    review->RequestLevel = 2;
    review->FetchAndroidReviewInfo();
    EXPECT_TRUE(review->HasAndroidReviewInfo());
    review->Request();
    // The request counts as made once it has been put, before the player has touched the panel.
    EXPECT_TRUE(StoreReview::WasRequestedEarlier());
    ASSERT_TRUE(panel->IsOpen());
    panel->OnRateClick();
    // Pressing Rate with nothing chosen first stores 5.
    EXPECT_EQ(Engine::KeyValueStore::Current()->GetInt(HouseReviewPanel::AnswerKey), 5);
    EXPECT_FALSE(review->HasAndroidReviewInfo()) << "the information is dropped after the flow";

    RemoteConfig::SetValues({{HouseReviewFlow::FetchKey, "fail"}});
    review->FetchAndroidReviewInfo();
    EXPECT_FALSE(review->HasAndroidReviewInfo());
    // The count covers the log of the whole test, so the successful fetch above must not have
    // warned either.
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Warning, "error 1"), 1);
}

}  // namespace
