/*
 * Each time the screen is enabled it hides the hostage text, and schedules it again if the game
 * failed through a killed hostage; disabling the screen cancels that schedule. Meanwhile the
 * per-frame update turns a screen tap into a restart. Both the tap and a click called by name end
 * in OnClick, which hands the restart to UIGameplay. Whether the screen is due is decided outside,
 * through ShouldBeVisible.
 */
#include "ui/UIFailed.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/render/TextTypewriter.h"
#include "engine/ui/Blinking.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "gameplay/Game.h"
#include "ui/UIGameplay.h"
#include "ui/UIReactiveButton.h"

namespace Classes::Impl::UI {

using Gameplay::Game;

void UIFailed::Visit(Engine::FieldVisitor& v) {
    UIGameplayGroup::Visit(v);
    v("TapToRestartBlink", TapToRestartBlink);
    v("KillHostageTextPlayer", KillHostageTextPlayer);
    v("KillHostageTextDelay", KillHostageTextDelay);
    v("KillHostageBg", KillHostageBg);
}

bool UIFailed::InvokeMethod(std::string_view method) {
    if (method != "OnClick") return false;
    OnClick();
    return true;
}

void UIFailed::Awake() {
    UIGameplayGroup::Awake();
    // The label's authored text is kept here because ShowHostageText puts it back before each
    // start of the typewriter.
    if (KillHostageTextPlayer)
        if (auto* label = KillHostageTextPlayer->gameObject().GetComponent<Engine::Text>()) killHostageText = label->Content;
}

void UIFailed::SetHostageTextActive(bool active) {
    if (KillHostageTextPlayer) KillHostageTextPlayer->gameObject().SetActive(active);
    if (KillHostageBg) KillHostageBg->SetActive(active);
}

void UIFailed::OnEnable() {
    SetHostageTextActive(false);
    const bool hostage = Game::IsExist() && Game::Instance()->State() == Gameplay::GameState::Failed &&
                         Game::Instance()->LatestFailRason() == Gameplay::FailReason::HostageKilled;
    if (!hostage) return;
    // The callback goes through a Ref and tests it instead of using this directly, so it does
    // nothing once the Ref no longer yields the screen.
    Engine::Ref<UIFailed> self(this);
    hostageTextEvent = Core::GameScheduler::Schedule(
        KillHostageTextDelay,
        [self] {
            if (UIFailed* screen = self.Get()) screen->ShowHostageText();
        },
        true);
}

void UIFailed::OnDisable() { Core::GameScheduler::Cancel(hostageTextEvent); }

void UIFailed::ShowHostageText() {
    SetHostageTextActive(true);
    // The text object can be active itself and still sit under an inactive parent; the typewriter
    // is not started then.
    if (!gameObject().activeInHierarchy() || !KillHostageTextPlayer) return;
    if (auto* label = KillHostageTextPlayer->gameObject().GetComponent<Engine::Text>()) label->Content = killHostageText;
    KillHostageTextPlayer->Play();
}

void UIFailed::Update() {
    if (TapToRestartBlink) TapToRestartBlink->Blink = ShouldBeVisible;
    if (Game::IsExist() && ShouldBeVisible) {
        // The delay is measured in real time, so it also runs out while the game clock stands
        // still. With RestartTapDelay at 0.5, a tap 0.3 seconds after the state change is ignored
        // and one at 0.6 restarts.
        const Game& game = *Game::Instance();
        if (UIGameplay::IsScreenTapped() && game.State() == Gameplay::GameState::Failed && Engine::UIEventSystem::Get().IsInputEnabled() &&
            Engine::Time::realtimeSinceStartup() - game.StateChangeTime() > RestartTapDelay)
            OnClick();
    }
    UIGameplayGroup::Update();
}

void UIFailed::OnClick() {
    UIReactiveButton::PlayDefaultClickFeedbacks();
    if (UIGameplay::IsExist()) UIGameplay::Instance()->OnPlayClick();
}

}  // namespace Classes::Impl::UI
