#pragma once
// The branch screen: offers the player another run at a fork. Keeping on completes at once;
// a new run needs a rewarded video watched to the end, and a video that fails leaves the
// screen up. The screen waits for the choice with no time limit.
#include <functional>
#include <string>

#include "core/SingletonBehaviour.h"

namespace Classes::Impl::Gameplay {
class Branch;
}

namespace Classes::Impl::UI {

class UIGameplayGroup;

class UIBranch final : public Core::SingletonBehaviour<UIBranch> {
    RAILSHOT_TYPE(UIBranch, "Classes.Impl.UI.UIBranch")

public:
    /// The rewarded video's placement: this followed by the loaded map's object name.
    static constexpr const char* PlacementPrefix = "Branch_";

    Engine::Ref<UIGameplayGroup> Root;

    /// Shows the screen for `branch`; `onCompleted(newRun)` runs once, with the player's choice.
    void Show(Gameplay::Branch* branch, std::function<void(bool)> onCompleted);
    /// Buttons.
    void KeepPlaying();
    void NewRecord();
    bool IsShown() const { return static_cast<bool>(onCompleted); }
    Gameplay::Branch* CurrentBranch() const;
    static std::string Placement();

    bool InvokeMethod(std::string_view method) override;
    void Visit(Engine::FieldVisitor& v) override;

private:
    void Complete(bool newRun);

    Engine::Ref<Gameplay::Branch> branch;
    std::function<void(bool)> onCompleted;
    int showCount = 0;  // tells a late video answer from the screen it was asked on
};

}  // namespace Classes::Impl::UI
