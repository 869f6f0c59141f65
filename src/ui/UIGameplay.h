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

    /// Starts (or restarts) the current level with a blink; widgets ignore touches until the
    /// reload begins.
    void OnPlayClick();
    /// Switches every widget's reaction to touches on or off.
    static void SetInputEnabled(bool enabled);
    /// A finger went down on the screen in this frame (on a widget or not).
    static bool IsScreenTapped();

    void Visit(Engine::FieldVisitor& v) override;
    static void DeclareTuning(Core::CVarDeclarations<UIGameplay>& d) { d.Variable("HideTopUI", &UIGameplay::HideTopUI); }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    bool InvokeMethod(std::string_view method) override;

private:
    /// A new level starts without the fading remains of the last level's end screens.
    void HideScreensNotDue();
    /// Names, once, each screen group the scene lacks.
    void ReportMissingScreens() const;
    /// An end screen the scene lacks is skipped: the level goes on as the screen's tap would.
    void SkipMissingEndScreen(bool due);

    bool endScreenSkipped = false;
};

}  // namespace Classes::Impl::UI
