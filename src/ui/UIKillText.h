#pragma once
// The kill text of the fever variant: a kill by the player's weapon types out the text of the
// highest-ranking variant that applies (default, first blood, headshot with the streak count,
// explosion) for its display time. Headshot kills that follow one another while the previous
// text is still due form a streak; the streak ends when no text is due. Without fever mode the
// text never shows and the streak never grows past the kill that started it.
#include <vector>

#include "engine/Object.h"
#include "engine/PerRuntime.h"
#include "ui/UIGameplayGroup.h"
#include "ui/UIKillTextVariant.h"

namespace Engine {
class Text;
class TextTypewriter;
}  // namespace Engine

namespace Classes::Impl::Gameplay {
class Enemy;
}

namespace Classes::Impl::UI {

class UIKillText final : public UIGameplayGroup {
    RAILSHOT_TYPE(UIKillText, "Classes.Impl.UI.UIKillText")

public:
    using TextVariant = UIKillTextVariant;

    /// The rich-text label and the typewriter that types it out.
    Engine::Ref<Engine::Text> TextAnimator;
    Engine::Ref<Engine::TextTypewriter> TextPlayer;
    /// Display time in real seconds of variants without one of their own.
    float ShownDuration = 1.2f;
    DefaultTextVariant DefaultText;
    FirstBloodTextVariant FirstBloodText;
    HeadshotTextVariant HeadshotText;
    ExplosionTextVariant ExplosionText;

    /// A following text is refused for this long (real seconds) after an immutable one.
    static constexpr float ImmutableWindow = 0.05f;

    /// Headshot kills of the current streak.
    static int CurrentHeadshotSequence() { return currentHeadshotSequence.ValueOr(0); }
    /// Back to no streak (a new run; tests).
    static void ResetHeadshotSequence() { currentHeadshotSequence.Set(0); }

    /// DefaultText, FirstBloodText, HeadshotText, ExplosionText.
    std::vector<TextVariant*> AllVariants();
    /// The enabled, allowed variant of highest priority for the kill (the first of equals), or null.
    TextVariant* ChooseVariant(const Gameplay::Enemy& enemy);

    float PrevShowTime() const { return prevShowTime; }

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnPlayerKilledEnemy(Gameplay::Enemy* enemy);
    /// The text is still to be shown: playing, the player alive, the run not held (`runPaused`), and
    /// less than its duration since it came.
    bool IsDue(bool runPaused) const;
    bool IsRunPaused() const;
    void Step();

    float prevShowTime = -1;
    float prevShowDuration = 0;
    bool prevShowImmutable = false;
    static inline constinit const Engine::PerRuntime<int> currentHeadshotSequence{};  // in the current runtime
};

}  // namespace Classes::Impl::UI
