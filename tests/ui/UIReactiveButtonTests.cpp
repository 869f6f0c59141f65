// The reactive button: a click plays its own click feedback or else the game-wide one found by
// name, a scene without one is silent without complaint, and the content shrinks while pressed
// and springs back on release, on unscaled time, unless the button is not interactable.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/FeedbackPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "gameplay/GameFixture.h"
#include "ui/UIReactiveButton.h"

using Classes::Impl::UI::UIReactiveButton;

namespace {

class UIReactiveButtonTest : public GameplayTests::GameFixture {
protected:
    UIReactiveButtonTest() { StartRuntime(); }

    /// A feedback player whose only effect is a sound, on an object of that name.
    Engine::FeedbackPlayer* Feedbacks(const char* name) {
        Engine::GameObject* object = scene->CreateGameObject(name);
        auto* source = object->AddComponent<Engine::AudioSource>();
        source->PlayOnAwake = false;
        source->Clip = Engine::AudioClip::FromSamples(std::vector<float>(22050, 0.5f), 1, 22050);
        auto* feedbacks = object->AddComponent<Engine::FeedbackPlayer>();
        feedbacks->Audio = source;
        return feedbacks;
    }
    static bool Played(const Engine::FeedbackPlayer* feedbacks) { return feedbacks->Audio->isPlaying(); }

    /// A button with a content child at scale 2; the reactive part is added last, as in content.
    UIReactiveButton* MakeButton(bool withContent = true) {
        Engine::GameObject* object = scene->CreateGameObject("Button");
        button = object->AddComponent<Engine::Button>();
        if (withContent) {
            content = scene->CreateGameObject("Label");
            content->SetParent(object, false);
            content->transform().SetLocalScale({2, 2, 2});
        }
        return object->AddComponent<UIReactiveButton>();
    }
    float ContentScale() const { return content->transform().localScale().x; }

    Engine::Button* button = nullptr;
    Engine::GameObject* content = nullptr;
};

TEST_F(UIReactiveButtonTest, AClickPlaysItsOwnFeedbackElseTheGameWideOne) {
    Engine::FeedbackPlayer* gameWide = Feedbacks(UIReactiveButton::DefaultClickFeedbacksName);
    Engine::FeedbackPlayer* own = Feedbacks("Own");
    Feedbacks("SomethingElse");
    MakeButton();
    button->Click();
    EXPECT_TRUE(Played(gameWide));
    EXPECT_FALSE(Played(own));
    gameWide->Audio->Stop();

    UIReactiveButton* authored = MakeButton();
    authored->ClickFeedbacks = own;
    button->Click();
    EXPECT_TRUE(Played(own));
    EXPECT_FALSE(Played(gameWide));

    own->Audio->Stop();
    UIReactiveButton::PlayDefaultClickFeedbacks();
    EXPECT_TRUE(Played(gameWide));
    EXPECT_FALSE(Played(own));
}

TEST_F(UIReactiveButtonTest, WithoutAGameWideFeedbackClicksAreSilentAndTheNextSceneIsFoundAgain) {
    MakeButton();
    button->Click();
    UIReactiveButton::PlayDefaultClickFeedbacks();
    EXPECT_EQ(UIReactiveButton::DefaultClickFeedbacks(), nullptr);
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, ""), 0);
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Warning, ""), 0);

    Engine::FeedbackPlayer* first = Feedbacks(UIReactiveButton::DefaultClickFeedbacksName);
    EXPECT_EQ(UIReactiveButton::DefaultClickFeedbacks(), first);
    Engine::Destroy(&first->gameObject());
    Step();
    Engine::FeedbackPlayer* second = Feedbacks(UIReactiveButton::DefaultClickFeedbacksName);
    button->Click();
    EXPECT_TRUE(Played(second));
}

TEST_F(UIReactiveButtonTest, TheContentShrinksWhilePressedAndSpringsBackOnUnscaledTime) {
    UIReactiveButton* reactive = MakeButton();
    reactive->Down = {0.1f, Engine::Ease::Linear};
    reactive->Up = {0.2f, Engine::Ease::Linear};
    EXPECT_FLOAT_EQ(reactive->DefaultScale(), 2);
    Engine::Time::SetTimeScale(0);  // the game is stopped; the button still moves
    button->Press();
    StepSeconds(0.05f);
    EXPECT_GT(ContentScale(), 2 * 0.85f);
    EXPECT_LT(ContentScale(), 2);
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(ContentScale(), 2 * 0.85f);
    button->Release();
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(ContentScale(), 2);
}

TEST_F(UIReactiveButtonTest, ANonInteractableButtonOrOneWithoutContentDoesNotMove) {
    MakeButton();
    button->Interactable = false;
    button->Press();
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(ContentScale(), 2);

    MakeButton(false);
    button->Press();
    button->Release();
    button->Click();
    StepSeconds(0.3f);
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, ""), 0);
}

}  // namespace
