#pragma once
// How Game.PlayMap covers the view while the map is replaced. Created by the caller of
// PlayMap; the transition lives as long as that call's callbacks need it.
#include <functional>

#include "ui/UIBlinker.h"

namespace Classes::Impl::Gameplay {

class TransitionInfo {
public:
    virtual ~TransitionInfo() = default;
    /// Runs once the view is covered, immediately before the map is loaded.
    std::function<void()> InCompleted;
};

class LoadingScreenTransition final : public TransitionInfo {
public:
    /// False shows the loading screen at once, true slides it in.
    bool AnimateLoadingShow = false;
};

class BlinkTransition final : public TransitionInfo {
public:
    UI::UIBlinker::BlinkInfo BlinkInfo;
};

}  // namespace Classes::Impl::Gameplay
