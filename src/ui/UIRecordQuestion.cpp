/*
 * Turns a question raised by the playback into cloned buttons and routes the clicked answer back
 * through a stored callback. Awake hides the template and subscribes to the static QuestionAsked
 * event; OnQuestionAsked wraps the asker in a callback and calls Ask, which replaces the buttons
 * and the callback of the question before. OnAnswerClick only hides the group: buttons and
 * callback stay until the next Ask.
 */
#include "ui/UIRecordQuestion.h"

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/PlayerPlaybackController.h"
#include "ui/UIRecordAnswer.h"

namespace Classes::Impl::UI {

void UIRecordQuestion::Visit(Engine::FieldVisitor& v) {
    v("CG", CG);
    v("AnswerTemplate", AnswerTemplate);
    v("QuestionText", QuestionText);
    v("AnswerSpacing", AnswerSpacing);
}

void UIRecordQuestion::Awake() {
    if (UIRecordAnswer* answerTemplate = AnswerTemplate.Get()) answerTemplate->gameObject().SetActive(false);
    Gameplay::PlayerPlaybackController::QuestionAsked.Add(this, &UIRecordQuestion::OnQuestionAsked);
}

void UIRecordQuestion::OnDestroy() {
    Gameplay::PlayerPlaybackController::QuestionAsked.Remove(this, &UIRecordQuestion::OnQuestionAsked);
}

void UIRecordQuestion::OnQuestionAsked(Gameplay::PlayerPlaybackController* playback,
                                       const Gameplay::RecordQuestion* asked) {
    if (!asked) return;
    // The player may answer much later, when the playback is already gone; the Ref then turns the
    // answer into a no-op.
    Engine::Ref<Gameplay::PlayerPlaybackController> asker(playback);
    Ask(*asked, [asker](const Gameplay::RecordAnswer& answer) {
        if (asker) asker->AnswerQuestion(answer);
    });
}

bool UIRecordQuestion::IsShown() const {
    const Engine::CanvasGroup* group = CG.Get();
    return group && group->gameObject().activeSelf();
}

void UIRecordQuestion::Ask(const Gameplay::RecordQuestion& asked, AnswerCallback answerCallback) {
    if (Engine::CanvasGroup* group = CG.Get()) group->gameObject().SetActive(true);
    ClearAnswers();
    onAnswer = std::move(answerCallback);
    question = asked;
    if (Engine::Text* text = QuestionText.Get()) text->Content = question.Text;
    for (size_t i = 0; i < question.Answers.size(); ++i)
        if (UIRecordAnswer* view = CreateAnswer(question.Answers[i], static_cast<int>(i))) uiAnswers.emplace_back(view);
}

void UIRecordQuestion::ClearAnswers() {
    for (auto& view : uiAnswers)
        if (view) Engine::Destroy(&view->gameObject());
    uiAnswers.clear();
}

// Puts the copy under the template's parent, offset by index times AnswerSpacing: with (0, -130),
// index 0 sits on the template's place and index 2 at (0, -260) from it. Returns null without a
// template or when the copy has no UIRecordAnswer, and Ask leaves such an answer out of uiAnswers.
UIRecordAnswer* UIRecordQuestion::CreateAnswer(const Gameplay::RecordAnswer& answer, int index) {
    UIRecordAnswer* answerTemplate = AnswerTemplate.Get();
    if (!answerTemplate) return nullptr;
    Engine::GameObject& source = answerTemplate->gameObject();
    Engine::GameObject* parent = source.Parent();
    Engine::GameObject* copy = Engine::Instantiate(source, parent ? &parent->transform() : nullptr);
    // The template was switched off in Awake, so its copy is switched on explicitly.
    copy->SetActive(true);
    copy->transform().SetLocalScale(source.transform().localScale());
    if (auto* rect = copy->GetComponent<Engine::RectTransform>())
        rect->AnchoredPosition = source.GetComponent<Engine::RectTransform>()->AnchoredPosition + AnswerSpacing * float(index);
    UIRecordAnswer* view = copy->GetComponent<UIRecordAnswer>();
    if (view) view->Setup(answer);
    return view;
}

void UIRecordQuestion::OnAnswerClick(UIRecordAnswer& view) {
    // Hidden before the callback runs, so that a question asked from within the callback stays
    // visible.
    if (Engine::CanvasGroup* group = CG.Get()) group->gameObject().SetActive(false);
    // A copy, not a reference: the callback may lead to a new Ask, which destroys the button that
    // holds this answer.
    const Gameplay::RecordAnswer answer = view.Answer();
    if (onAnswer) onAnswer(answer);
}

}  // namespace Classes::Impl::UI
