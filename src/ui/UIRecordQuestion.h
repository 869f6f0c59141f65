#pragma once
// The question asked at the end of a run: the question's text and one button per answer, made
// from a hidden template and stacked from its place by AnswerSpacing. The chosen answer goes
// to whoever asked (the playback, which then switches to the answer's run).
#include <functional>
#include <vector>

#include "core/SingletonBehaviour.h"
#include "engine/Math.h"
#include "gameplay/RecordQuestion.h"

namespace Engine {
class CanvasGroup;
class Text;
}  // namespace Engine

namespace Classes::Impl::Gameplay {
class PlayerPlaybackController;
}

namespace Classes::Impl::UI {

class UIRecordAnswer;

class UIRecordQuestion final : public Core::SingletonBehaviour<UIRecordQuestion> {
    RAILSHOT_TYPE(UIRecordQuestion, "Classes.Impl.UI.UIRecordQuestion")

public:
    using AnswerCallback = std::function<void(const Gameplay::RecordAnswer&)>;

    Engine::Ref<Engine::CanvasGroup> CG;
    Engine::Ref<UIRecordAnswer> AnswerTemplate;
    Engine::Ref<Engine::Text> QuestionText;
    /// Offset of each answer button from the one before (canvas units).
    Engine::Vector2 AnswerSpacing{0, -130};

    /// Shows `question`; `onAnswer` gets the answer the player clicks.
    void Ask(const Gameplay::RecordQuestion& question, AnswerCallback onAnswer);
    void OnAnswerClick(UIRecordAnswer& view);
    bool IsShown() const;
    const std::vector<Engine::Ref<UIRecordAnswer>>& AnswerViews() const { return uiAnswers; }

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnQuestionAsked(Gameplay::PlayerPlaybackController* playback, const Gameplay::RecordQuestion* question);
    void ClearAnswers();
    UIRecordAnswer* CreateAnswer(const Gameplay::RecordAnswer& answer, int index);

    Gameplay::RecordQuestion question;
    AnswerCallback onAnswer;
    std::vector<Engine::Ref<UIRecordAnswer>> uiAnswers;
};

}  // namespace Classes::Impl::UI
