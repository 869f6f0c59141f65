/*
 * Runs loading sequences as small state machines: show the band, preload content, wait for
 * permission and the minimum time, then hide. Show's completion starts the preload, and Update
 * polls the later steps through Advance. The sequence list owns each sequence while delayed
 * callbacks hold only weak pointers, so a callback that outlives its sequence or the screen does
 * nothing. Times are in real seconds since startup.
 */
#include "ui/UILoading.h"

#include <algorithm>
#include <cctype>

#include "core/GameScheduler.h"
#include "engine/ui/TextFormat.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/ContentPreloader.h"
#include "gameplay/Game.h"

namespace Classes::Impl::UI {
namespace {

std::string Upper(std::string text) {
    // The unsigned char parameter matters because toupper is undefined for negative values other
    // than EOF. The conversion works byte by byte.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

}  // namespace

/// One running loading sequence, advanced every frame until it has hidden.
struct UILoading::Sequence {
    // Steps run in this order. Waiting covers the gap until a scheduled callback has set hideAt,
    // and Done marks the entry for removal by Update.
    enum class Step { Showing, Preloading, WaitingToHide, Waiting, Hiding, Done } step = Step::Showing;
    LoadingShowMode mode;
    float startTime = 0;
    float hideAt = 0;
    bool hideAsap = false;
    std::function<void()> onShown, onHideStarted, onHided;
    std::function<bool()> canHide;
};

void UILoading::Visit(Engine::FieldVisitor& v) {
    v("UI", UI);
    v("Background", Background);
    v("BackgroundMaxYSize", BackgroundMaxYSize);
    v("ShowTween", ShowTween);
    v("HideTween", HideTween);
    v("GameName", GameName);
    v("MinLoadingTime", MinLoadingTime);
    v("LevelNumber", LevelNumber);
    v("LevelNumberFormat", LevelNumberFormat);
    v("Title", Title);
}

// The band tweens carry this object as their target, so this stops a show or hide still in
// progress.
void UILoading::OnDestroy() { Engine::Runtime::Current().Tweens().Kill(this); }

void UILoading::StartLoadingSequence(LoadingShowMode showMode, int levelNumber, std::function<void()> onShown,
                                     std::function<void()> onHideStarted, std::function<void()> onHided,
                                     bool hideAsap, std::function<bool()> canHide) {
    auto s = std::make_shared<Sequence>();
    s->mode = showMode;
    s->startTime = Engine::Time::realtimeSinceStartup();
    s->hideAsap = hideAsap;
    s->onShown = std::move(onShown);
    s->onHideStarted = std::move(onHideStarted);
    s->onHided = std::move(onHided);
    // An empty condition becomes one that is true at once, so Advance can call it without a check.
    s->canHide = canHide ? std::move(canHide) : [] { return true; };
    sequences.push_back(s);
    Engine::Ref<UILoading> self(this);
    std::weak_ptr<Sequence> weak = s;
    Show(showMode, levelNumber, [self, weak, showMode] {
        auto routine = [self, weak] {
            auto seq = weak.lock();
            if (!self || !seq) return;
            // Set before the preload request, since its callback moves on only from Preloading and
            // would be ignored if it came at once in an earlier step.
            seq->step = Sequence::Step::Preloading;
            if (seq->onShown) seq->onShown();
            if (Gameplay::ContentPreloader::IsExist()) {
                Gameplay::ContentPreloader::Instance()->PreloadIfNeeded([weak] {
                    if (auto again = weak.lock(); again && again->step == Sequence::Step::Preloading)
                        again->step = Sequence::Step::WaitingToHide;
                });
            } else {
                seq->step = Sequence::Step::WaitingToHide;
            }
            // Checks the hide condition right away instead of waiting for the next Update; the
            // screen is tested again because onShown may have destroyed it.
            if (self) self->Advance(seq);
        };
        // In immediate mode this whole routine, onShown included, runs inside
        // StartLoadingSequence.
        if (showMode == LoadingShowMode::ShowImmidiately)
            routine();
        else
            Core::GameScheduler::ScheduleInNextFrame(routine);
    });
}

void UILoading::Update() {
    // Iterates over a copy because callbacks run by Advance may start another sequence, and
    // growing the vector would invalidate the loop's iterators.
    auto running = sequences;
    for (auto& s : running) Advance(s);
    std::erase_if(sequences, [](const std::shared_ptr<Sequence>& s) { return s->step == Sequence::Step::Done; });
}

void UILoading::Advance(const std::shared_ptr<Sequence>& sequence) {
    Sequence& s = *sequence;
    float now = Engine::Time::realtimeSinceStartup();
    // Once canHide has returned true the step changes, so it is not asked again.
    if (s.step == Sequence::Step::WaitingToHide && s.canHide()) {
        // The remaining minimum time is measured at the end of this frame.
        s.step = Sequence::Step::Waiting;
        Engine::Ref<UILoading> self(this);
        std::weak_ptr<Sequence> weak = sequence;
        Core::GameScheduler::ScheduleInNextFrame([self, weak] {
            auto seq = weak.lock();
            if (!self || !seq) return;
            // With MinLoadingTime 1, immediate mode needs 2.3 s. If 0.8 s have passed since the
            // start, 1.5 s remain, or 0.4 s with hideAsap. The opening animation counts towards
            // the minimum.
            float minimum = seq->mode == LoadingShowMode::ShowImmidiately ? self->MinLoadingTime * 2.3f : self->MinLoadingTime;
            float elapsed = Engine::Time::realtimeSinceStartup() - seq->startTime;
            float remaining = std::max(minimum - elapsed, 0.0f);
            if (seq->hideAsap) remaining = std::min(remaining, 0.4f);
            seq->hideAt = Engine::Time::realtimeSinceStartup() + remaining;
            seq->step = Sequence::Step::Hiding;  // hides once hideAt is reached
        });
        return;
    }
    if (s.step == Sequence::Step::Hiding && now >= s.hideAt) {
        // Marked before the callbacks run, so a nested Advance cannot start a second hide.
        s.step = Sequence::Step::Done;
        if (s.onHideStarted) s.onHideStarted();
        // Copied out because the sequence is erased from the list long before the hide tween ends.
        auto onHided = s.onHided;
        Hide([onHided] {
            if (onHided) onHided();
        });
    }
}

void UILoading::Show(LoadingShowMode mode, int levelNumber, std::function<void()> onComplete) {
    bool testing = Gameplay::Game::IsExist() && Gameplay::Game::Instance()->IsTestingMap();
    if (Engine::Text* caption = LevelNumber.Get())
        caption->Content = testing ? "TEST LEVEL" : Engine::FormatText(LevelNumberFormat, levelNumber + 1);
    isHided.Get() = false;
    if (Engine::Text* title = Title.Get()) {
        title->gameObject().SetActive(true);
        title->Content = Upper(GameName);
    }
    if (Engine::GameObject* ui = UI.Get()) ui->SetActive(true);
    Engine::Log::Info("loading screen shown for level {}", levelNumber + 1);
    if (mode == LoadingShowMode::ShowImmidiately) {
        SetBandHeight(BackgroundMaxYSize);
        onComplete();
        return;
    }
    SetBandHeight(0);
    TweenBand(BackgroundMaxYSize, ShowTween).OnComplete(std::move(onComplete));
}

// Starts from the band's current height, so a tween begun midway does not jump. A missing band
// reads as 0 and ignores writes, yet the tween still completes and the sequence moves on.
Engine::TweenHandle UILoading::TweenBand(float height, const Core::TweenData& preset) {
    Engine::Ref<UILoading> self(this);
    return Engine::Runtime::Current()
        .Tweens()
        .To([self] { return self ? self->BandHeight() : 0.0f; },
            [self](float h) {
                if (self) self->SetBandHeight(h);
            },
            height, preset.Time)
        .SetEase(preset.Ease)
        .SetUpdate(true)
        .SetTarget(this);
}

void UILoading::Hide(std::function<void()> onComplete) {
    PrevHideStartTime = Engine::Time::realtimeSinceStartup();
    Engine::Ref<UILoading> self(this);
    TweenBand(0.0f, HideTween).OnComplete([self, onComplete] {
        if (self)
            if (Engine::GameObject* ui = self->UI.Get()) ui->SetActive(false);
        // Set before onComplete, so the caller's callback already sees the screen as hidden.
        isHided.Get() = true;
        Engine::Log::Info("loading screen hidden");
        onComplete();
    });
}

void UILoading::SetBandHeight(float height) {
    if (Engine::RectTransform* band = Background.Get()) band->SizeDelta.y = height;
}

float UILoading::BandHeight() const {
    Engine::RectTransform* band = Background.Get();
    return band ? band->SizeDelta.y : 0.0f;
}

}  // namespace Classes::Impl::UI
