/*
 * Restarts the level through Game::PlayMap with a blink transition; input and further clicks are
 * off from the click until the transition's InCompleted callback.
 */
#include "ui/UIRestart.h"

#include "gameplay/Game.h"
#include "ui/UIGameplay.h"

namespace Classes::Impl::UI {

bool UIRestart::InvokeMethod(std::string_view method) {
    if (method != "OnClick") return false;
    OnClick();
    return true;
}

void UIRestart::OnClick() {
    if (clicked) return;
    clicked = true;
    UIGameplay::SetInputEnabled(false);
    auto transition = std::make_shared<Gameplay::BlinkTransition>();
    transition->BlinkInfo = Blink;
    // The button may be gone when the callback runs, so input is restored in any case and only the
    // flag depends on the Ref.
    Engine::Ref<UIRestart> self(this);
    transition->InCompleted = [self] {
        UIGameplay::SetInputEnabled(true);
        if (self) self->clicked = false;
    };
    Gameplay::Game::Instance()->PlayMap(transition);
}

}  // namespace Classes::Impl::UI
