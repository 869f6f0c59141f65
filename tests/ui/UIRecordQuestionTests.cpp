// The question at the end of a run: one button per answer made from the hidden template, a
// second question replacing the first one's buttons, blank answers, and the chosen answer
// switching the playback to its run.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/PlayerFixture.h"
#include "ui/UIRecordAnswer.h"
#include "ui/UIRecordQuestion.h"

using Classes::Impl::Gameplay::RecordAnswer;
using Classes::Impl::Gameplay::RecordQuestion;
using Classes::Impl::UI::UIRecordAnswer;
using Classes::Impl::UI::UIRecordQuestion;

namespace {

// Wires a question screen by hand, asks it questions and reads back the buttons it builds. The
// constructor hangs an answer template with outline, icon and label under a screen that is
// switched off, then wakes the UI component once its fields are set. Tests call Ask with a
// RecordQuestion and inspect AnswerViews, or let a played run raise its own end question and press
// an answer by method name. Runs, playback and time stepping are inherited from the player
// fixture.
class UIRecordQuestionTest : public GameplayTests::PlayerFixture {
protected:
    UIRecordQuestionTest() {
        Engine::GameObject* screen = scene->CreateGameObject("QuestionScreen");
        screen->AddComponent<Engine::RectTransform>();
        auto* group = screen->AddComponent<Engine::CanvasGroup>();
        screen->SetActive(false);
        Engine::GameObject* text = Child(screen, "Question");
        Engine::GameObject* answerObject = Child(screen, "Answer");
        // This is the place of the first answer. With the spacing of {0, -120} set below, the next
        // ones land at y -20, then -140.
        answerObject->AddComponent<Engine::RectTransform>()->AnchoredPosition = {0, 100};
        answerTemplate = answerObject->AddComponent<UIRecordAnswer>();
        answerTemplate->Outline = answerObject->AddComponent<Engine::Image>();
        answerTemplate->Icon = Child(answerObject, "Icon")->AddComponent<Engine::Image>();
        answerTemplate->Text = Child(answerObject, "Label")->AddComponent<Engine::Text>();
        // Authored before it wakes, as a scene has it.
        Engine::GameObject* uiObject = scene->CreateGameObject("UIRecordQuestion");
        uiObject->SetActive(false);
        ui = uiObject->AddComponent<UIRecordQuestion>();
        ui->CG = group;
        ui->QuestionText = text->AddComponent<Engine::Text>();
        ui->AnswerTemplate = answerTemplate;
        ui->AnswerSpacing = {0, -120};
        // Waking comes after all fields are set. The first test finds the template already hidden
        // before any question is asked, so the component needs its references by this point.
        uiObject->SetActive(true);
    }
    Engine::GameObject* Child(Engine::GameObject* parent, const char* name) {
        Engine::GameObject* o = scene->CreateGameObject(name);
        o->SetParent(parent, false);
        return o;
    }
    static RecordAnswer Answer(std::string text, std::string icon, Engine::Color color) {
        RecordAnswer a;
        a.Text = std::move(text);
        a.Icon = std::move(icon);
        a.Color = color;
        return a;
    }
    // The callback keeps only the text of the chosen answer, in the order the choices arrive.
    void Ask(const RecordQuestion& q) {
        ui->Ask(q, [this](const RecordAnswer& a) { chosen.push_back(a.Text); });
    }

    UIRecordAnswer* answerTemplate = nullptr;
    UIRecordQuestion* ui = nullptr;
    std::vector<std::string> chosen;
};

TEST_F(UIRecordQuestionTest, AskingShowsTheQuestionWithOneButtonPerAnswerInOrder) {
    EXPECT_FALSE(answerTemplate->gameObject().activeSelf());
    // One answer has no icon and the other has one, so a single question covers both states of the
    // icon object.
    RecordQuestion q{"Which way?", {Answer("Left", "", {1, 0, 0, 1}), Answer("Right", "Icons/Right", {0, 0, 1, 1})}};
    Ask(q);
    EXPECT_TRUE(ui->IsShown());
    EXPECT_EQ(ui->QuestionText->Content, "Which way?");
    ASSERT_EQ(ui->AnswerViews().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        UIRecordAnswer* view = ui->AnswerViews()[i].Get();
        SCOPED_TRACE(q.Answers[i].Text);
        EXPECT_TRUE(view->gameObject().activeSelf());
        // The buttons are siblings of the template, so its anchored position means the same for
        // them as for the template.
        EXPECT_EQ(view->gameObject().Parent(), answerTemplate->gameObject().Parent());
        // Index 0 gives y 100 and index 1 gives 100 - 120 = -20. The first button takes the
        // template's own place, which works because the template stays hidden.
        EXPECT_EQ(view->GetComponent<Engine::RectTransform>()->AnchoredPosition, Engine::Vector2(0, 100 - 120.0f * i));
        EXPECT_EQ(view->Text->Content, q.Answers[i].Text);
        EXPECT_EQ(view->Text->Color, q.Answers[i].Color);
        EXPECT_EQ(view->Outline->Color, q.Answers[i].Color);
        // An answer without an icon switches the whole icon object off, and its sprite is still
        // expected to be the empty name.
        EXPECT_EQ(view->Icon->gameObject().activeSelf(), !q.Answers[i].Icon.empty());
        EXPECT_EQ(view->Icon->Sprite, q.Answers[i].Icon);
    }
    EXPECT_FALSE(answerTemplate->gameObject().activeSelf());
}

TEST_F(UIRecordQuestionTest, ASecondQuestionRemovesTheButtonsOfTheFirst) {
    Ask({"First", {Answer("A", "", {1, 1, 1, 1}), Answer("B", "", {1, 1, 1, 1})}});
    // The list is copied because the second Ask replaces it. A Ref tests false once its object is
    // destroyed, which is how the old buttons are followed.
    std::vector<Engine::Ref<UIRecordAnswer>> first = ui->AnswerViews();
    Ask({"Second", {Answer("C", "", {1, 1, 1, 1})}});
    // The old references are read after a step, so the test does not demand that the buttons die
    // inside Ask itself.
    Step();
    for (auto& view : first) EXPECT_FALSE(view);
    ASSERT_EQ(ui->AnswerViews().size(), 1u);
    EXPECT_EQ(ui->AnswerViews()[0]->Text->Content, "C");
}

TEST_F(UIRecordQuestionTest, AnAnswerWithoutTextOrIconIsAnEmptyButtonInItsColour) {
    const Engine::Color green{0, 1, 0, 1};
    // A space and a tab count as no text, so the label is switched off just as for an empty
    // string.
    Ask({"?", {Answer(" \t", "", green)}});
    UIRecordAnswer* view = ui->AnswerViews().at(0).Get();
    EXPECT_FALSE(view->Text->gameObject().activeSelf());
    EXPECT_FALSE(view->Icon->gameObject().activeSelf());
    EXPECT_EQ(view->Outline->Color, green);
}

TEST_F(UIRecordQuestionTest, TheChosenAnswerHidesTheScreenAndSwitchesThePlaybackToItsRun) {
    // This run is made first because an answer of the other run has to point at it.
    auto next = Run({0, 1});
    auto run = Run({0, 0.5f});
    run->HasQuestionAtEnd = true;
    run->EndQuestion = {"Again?", {Answer("No", "", {1, 1, 1, 1}), Answer("Yes", "", {1, 1, 1, 1})}};
    run->EndQuestion.Answers[1].NextRecord = next;
    MakePlayer(run);
    playback->StartPlaying();
    // The test never calls Ask here. One second of stepping is enough for the run to end and raise
    // its own question.
    StepSeconds(1);
    ASSERT_TRUE(ui->IsShown());
    ASSERT_EQ(ui->AnswerViews().size(), 2u);
    // Index 1 is "Yes", the one answer with a NextRecord. The method is invoked by name, and the
    // result tells that it was found.
    EXPECT_TRUE(ui->AnswerViews()[1]->InvokeMethod("OnClick"));
    EXPECT_FALSE(ui->IsShown());
    // The switch happens within the click: no step lies between it and these checks, and
    // StartPlaying is not called a second time.
    EXPECT_EQ(playback->RecordAsset, next);
    EXPECT_TRUE(playback->IsPlaying());
}

}  // namespace
