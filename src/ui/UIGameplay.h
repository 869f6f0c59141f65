#pragma once
// Decides every frame which top-level screen groups show, from the game state; starts a
// level from a screen.
#include "core/CVarDeclarations.h"
#include "core/SingletonBehaviour.h"
#include "ui/UIBlinker.h"

namespace Classes::Impl::Gameplay {
class Game;
}

namespace Classes::Impl::UI {

class UIGameplayGroup;

class UIGameplay final : public Core::SingletonBehaviour<UIGameplay> {
    RAILSHOT_TYPE(UIGameplay, "Classes.Impl.UI.UIGameplay")

public:
    Engine::Ref<UIGameplayGroup> Run;
    Engine::Ref<UIGameplayGroup> Failed;
    Engine::Ref<UIGameplayGroup> Completed;
    Engine::Ref<UIGameplayGroup> BeforeRun;
    Engine::Ref<UIGameplayGroup> Weapons;
    bool HideTopUI = false;
    UIBlinker::BlinkInfo PlayBlinkInfo;
    /// Real seconds after a level finished before the test-lab driver's tap continues.
    static constexpr float ClickMinTimeFromStateChange = 0.5f;

    /// Starts (or restarts) the current level with a blink; widgets ignore touches until the
    /// reload begins.
    void OnPlayClick();
    /// Switches every widget's reaction to touches on or off.
    static void SetInputEnabled(bool enabled);

    void Visit(Engine::FieldVisitor& v) override;
    static void DeclareTuning(Core::CVarDeclarations<UIGameplay>& d) { d.Variable("HideTopUI", &UIGameplay::HideTopUI); }
    void Update() override;
    bool InvokeMethod(std::string_view method) override;

private:
    /// While the test-lab driver plays, a tap anywhere on the finished level's screen goes on.
    void ContinueOnDriverTap(const Gameplay::Game& game);
};

}  // namespace Classes::Impl::UI
