/*
 * Reacts to kills made with the player's weapon by picking a text variant, starting the typewriter
 * and stamping the show time. Each frame Step then compares that stamp with the real-time clock to
 * decide visibility, and drops the stamp and the headshot streak once the text is no longer due.
 * The streak counter must rise before the text is built, because the headshot variant reads it
 * back.
 */
#include "ui/UIKillText.h"

#include "core/CrossSession.h"
#include "engine/Clock.h"
#include "engine/render/TextTypewriter.h"
#include "engine/ui/Text.h"
#include "gameplay/ABTestFever.h"
#include "gameplay/Enemy.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerPlaybackController.h"
#include "ui/UIRevive.h"

namespace Classes::Impl::UI {

void UIKillText::Visit(Engine::FieldVisitor& v) {
    UIGameplayGroup::Visit(v);
    v("TextAnimator", TextAnimator);
    v("TextPlayer", TextPlayer);
    v("ShownDuration", ShownDuration);
    v("DefaultText", DefaultText);
    v("FirstBloodText", FirstBloodText);
    v("HeadshotText", HeadshotText);
    v("ExplosionText", ExplosionText);
}

std::vector<UIKillText::TextVariant*> UIKillText::AllVariants() {
    return {&DefaultText, &FirstBloodText, &HeadshotText, &ExplosionText};
}

void UIKillText::Awake() {
    UIGameplayGroup::Awake();
    // The variants are members of this object, so the plain back pointer stays valid; the headshot
    // text reaches the label's font size through it.
    for (TextVariant* variant : AllVariants()) variant->Owner = this;
    Gameplay::Events::PlayerKilledEnemyWithWeapon.Add(this, &UIKillText::OnPlayerKilledEnemy);
}

void UIKillText::OnDestroy() {
    Gameplay::Events::PlayerKilledEnemyWithWeapon.Remove(this, &UIKillText::OnPlayerKilledEnemy);
}

// The strict comparison keeps the earlier variant on a tie. A first kill by headshot matches
// default (0), first blood (1) and headshot (3), so headshot wins.
UIKillText::TextVariant* UIKillText::ChooseVariant(const Gameplay::Enemy& enemy) {
    const int level = Core::CrossSession::LevelNumber().Value();
    TextVariant* chosen = nullptr;
    for (TextVariant* variant : AllVariants()) {
        if (!variant->Enabled || variant->MinLevel > level || !variant->ShouldShowForKilledEnemy(enemy)) continue;
        if (!chosen || variant->Priority() > chosen->Priority()) chosen = variant;
    }
    return chosen;
}

void UIKillText::OnPlayerKilledEnemy(Gameplay::Enemy* enemy) {
    if (!enemy) return;
    TextVariant* variant = ChooseVariant(*enemy);
    // Counted before the early returns, so a headshot whose text is refused still lengthens the
    // streak.
    if (enemy->IsDeadWithHeadshot()) ++currentHeadshotSequence.Get();
    if (!variant) return;
    const float now = Engine::Time::realtimeSinceStartup();
    // After an immutable text at 10.00 s, a kill at 10.04 s is refused and one at 10.06 s is
    // accepted. A refusal leaves the stamp alone, so it does not extend the window.
    if (prevShowImmutable && prevShowTime > 0 && now - prevShowTime < ImmutableWindow) return;
    prevShowTime = now;
    prevShowDuration = variant->CustomShowDuration > 0.1f ? variant->CustomShowDuration : ShownDuration;
    prevShowImmutable = variant->IsImmutable();
    if (Engine::Text* label = TextAnimator.Get()) label->Content = variant->GetText();
    if (Engine::TextTypewriter* player = TextPlayer.Get()) player->Play();
    Step();
}

bool UIKillText::IsRunPaused() const {
    // A branch choice or the revive offer holds the streak: the text hides but does not end.
    const Gameplay::Player* player = Gameplay::Player::IsExist() ? Gameplay::Player::Instance() : nullptr;
    const Gameplay::PlayerPlaybackController* playback = player ? player->PlaybackController() : nullptr;
    const bool branch = playback && playback->ActiveBranch();
    const bool revive = UIRevive::IsExist() && UIRevive::Instance()->IsShown();
    return branch || revive;
}

bool UIKillText::IsDue(bool runPaused) const {
    if (!Gameplay::Game::IsExist() || Gameplay::Game::Instance()->State() != Gameplay::GameState::Playing) return false;
    if (Gameplay::Player::IsExist() && Gameplay::Player::Instance()->IsDeathStarted()) return false;
    if (runPaused) return false;
    return prevShowTime > 0 && Engine::Time::realtimeSinceStartup() - prevShowTime < prevShowDuration;
}

void UIKillText::Step() {
    const bool runPaused = IsRunPaused();
    if (IsDue(runPaused) && Gameplay::ABTestFever::IsFeverOn()) {
        ShouldBeVisible = true;
        return;
    }
    ShouldBeVisible = false;
    // A hold keeps the stamp and streak but does not stop the clock: the text returns afterwards
    // only if its duration has not yet run out.
    if (!runPaused) {
        currentHeadshotSequence.Get() = 0;
        prevShowTime = 0;
    }
}

void UIKillText::Update() {
    // Runs first so that the base update works with this frame's visibility.
    Step();
    UIGameplayGroup::Update();
}

}  // namespace Classes::Impl::UI
