/*
 * Each frame the game state, fail reason, player and map are turned into one visibility rule per
 * screen group, and the groups fade themselves by the flag they are given. Starting a level goes
 * through OnPlayClick, which switches input off and leaves it to the blink transition to switch it
 * on again. When a map has loaded, the end screens are hidden at once and the latch for missing
 * end screens is reset.
 */
#include "ui/UIGameplay.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/UIEventSystem.h"
#include "gameplay/Enemy.h"
#include "gameplay/Game.h"
#include "gameplay/Player.h"
#include "gameplay/maps/Map.h"
#include "gameplay/Events.h"
#include "presentation/UserArt.h"
#include "ui/UIGameplayGroup.h"

namespace Classes::Impl::UI {

using Gameplay::FailReason;
using Gameplay::Game;
using Gameplay::GameState;

void UIGameplay::Visit(Engine::FieldVisitor& v) {
    v("Run", Run);
    v("Failed", Failed);
    v("Completed", Completed);
    v("BeforeRun", BeforeRun);
    v("Weapons", Weapons);
    v("HideTopUI", HideTopUI);
    v("PlayBlinkInfo", PlayBlinkInfo);
}

bool UIGameplay::InvokeMethod(std::string_view method) {
    if (method != "OnPlayClick") return false;
    OnPlayClick();
    return true;
}

void UIGameplay::SetInputEnabled(bool enabled) { Engine::UIEventSystem::Get().SetInputEnabled(enabled); }

void UIGameplay::OnPlayClick() {
    // Input goes off before the map is played, so another widget click cannot start a second load
    // during the blink. InCompleted is the step that brings it back; without it the widgets would
    // stay dead.
    SetInputEnabled(false);
    auto transition = std::make_shared<Gameplay::BlinkTransition>();
    transition->BlinkInfo = PlayBlinkInfo;
    transition->InCompleted = [] { SetInputEnabled(true); };
    Game::Instance()->PlayMap(transition);
}

bool UIGameplay::IsScreenTapped() {
    const auto& fingers = Engine::Runtime::Current().GetInput().Fingers();
    return std::any_of(fingers.begin(), fingers.end(), [](const Engine::Finger& f) { return f.Down; });
}

void UIGameplay::Awake() { Gameplay::Events::MapWasLoaded.Add(this, &UIGameplay::HideScreensNotDue); }

void UIGameplay::Start() { ReportMissingScreens(); }

void UIGameplay::ReportMissingScreens() const {
    const std::pair<const char*, UIGameplayGroup*> screens[] = {
        {"Run", Run.Get()}, {"Failed", Failed.Get()}, {"Completed", Completed.Get()}, {"BeforeRun", BeforeRun.Get()}};
    for (const auto& [name, group] : screens)
        if (!group) Engine::Log::Error("UIGameplay: the scene has no {} screen; it is skipped", name);
}

void UIGameplay::SkipMissingEndScreen(bool due) {
    // The end screen stays due for many frames, so the latch keeps OnPlayClick from running again
    // on each of them. HideScreensNotDue opens it once the next map has loaded.
    if (!due || endScreenSkipped) return;
    endScreenSkipped = true;
    OnPlayClick();
}

void UIGameplay::OnDestroy() { Gameplay::Events::MapWasLoaded.Remove(this, &UIGameplay::HideScreensNotDue); }

void UIGameplay::HideScreensNotDue() {
    endScreenSkipped = false;
    for (UIGameplayGroup* group : {Failed.Get(), Completed.Get()}) {
        if (!group) continue;
        // Alpha is zeroed before the object is switched off, because Update keeps a group active
        // while its alpha is above 0.02 and would switch a half-faded screen back on.
        group->HideImmediately();
        group->gameObject().SetActive(false);
    }
}

void UIGameplay::Update() {
    Game* game = Game::Instance();
    if (!game->IsCorrectSetup()) return;
    GameState state = game->State();
    Gameplay::Player* player = Gameplay::Player::Instance();
    Gameplay::Maps::Map* map = Gameplay::Maps::Map::Loaded();
    Gameplay::Enemy* hostage = Gameplay::Enemy::LatestKilledHostange();

    // The failed screen waits for the failure to play out: after a death until the player's bullet
    // has hit, after a killed hostage until the hostage's camera is on. No other fail reason makes
    // it visible here.
    bool failedVisible = state == GameState::Failed &&
                         ((game->LatestFailRason() == FailReason::Death && player->IsDeathBulletHit()) ||
                          (game->LatestFailRason() == FailReason::HostageKilled && hostage &&
                           hostage->IsHostageCameraEnabled()));
    // The completed screen waits one real second: a game finished at 20.0 shows it after 21.0.
    const bool completedVisible =
        state == GameState::Finished && Engine::Time::realtimeSinceStartup() - game->StateChangeTime() > 1.0f;
    struct Rule {
        UIGameplayGroup* group;
        bool visible;
    };
    // The weapons group needs a player weapon, the state before play and a map without a custom
    // weapon; having no loaded map does not hold it back.
    const Rule rules[] = {
        {Run.Get(), !HideTopUI},
        {Weapons.Get(), player->GetWeapon() && state == GameState::BeforePlay && (!map || !map->CustomWeapon)},
        {Failed.Get(), failedVisible},
        {Completed.Get(), completedVisible},
        {BeforeRun.Get(), state == GameState::BeforePlay},
    };
    // The skip uses the same condition as the screen's rule, so a missing screen is passed over at
    // the moment it would have become due.
    if (!Failed) SkipMissingEndScreen(failedVisible);
    if (!Completed) SkipMissingEndScreen(completedVisible);
    // The paint scene has the screen to itself.
    const bool painting = Presentation::UserArt::IsPainting();
    for (const Rule& rule : rules) {
        if (!rule.group) continue;
        const bool visible = rule.visible && !painting;
        rule.group->ShouldBeVisible = visible;
        // A group no longer due is switched off only when nearly transparent: at alpha 0.5 it
        // stays active to finish its fade, at 0.01 it goes off. A due group is active even at 0,
        // so that it can fade in.
        rule.group->gameObject().SetActive(rule.group->Alpha() > 0.02f || visible);
    }
}

}  // namespace Classes::Impl::UI
