/*
 * Holds one pending question: Show stores the branch and the callback and brings up Root, and
 * either button ends it through Complete. The stored callback doubles as the "shown" flag, so
 * clicks after the answer do nothing.
 */
#include "ui/UIBranch.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/Branch.h"
#include "gameplay/maps/Map.h"
#include "services/Ads.h"
#include "ui/UIGameplayGroup.h"

namespace Classes::Impl::UI {

void UIBranch::Visit(Engine::FieldVisitor& v) { v("Root", Root); }

bool UIBranch::InvokeMethod(std::string_view method) {
    if (method == "KeepPlaying")
        KeepPlaying();
    else if (method == "NewRecord")
        NewRecord();
    else
        return false;
    return true;
}

void UIBranch::Show(Gameplay::Branch* shown, std::function<void(bool)> completed) {
    branch = shown;
    onCompleted = std::move(completed);
    ++showCount;
    UIGameplayGroup* root = Root.Get();
    if (!root) return;
    root->gameObject().SetActive(true);
    // Starts fully transparent, so an alpha left from an earlier showing isn't seen.
    if (Engine::CanvasGroup* group = root->CG.Get()) group->Alpha = 0;
    root->ShouldBeVisible = true;
}

Gameplay::Branch* UIBranch::CurrentBranch() const { return branch.Get(); }

void UIBranch::KeepPlaying() {
    if (IsShown()) Complete(false);
}

// A map object named "Map3" gives "Branch_Map3"; with no map loaded the result is the bare prefix.
std::string UIBranch::Placement() {
    Gameplay::Maps::Map* map = Gameplay::Maps::Map::Loaded();
    return std::string(PlacementPrefix) + (map ? map->gameObject().Name() : std::string());
}

void UIBranch::NewRecord() {
    if (!IsShown()) return;
    Engine::Ref<UIBranch> self(this);
    const int asked = showCount;
    SDK::Ads::RewardedVideo(
        [self, asked](bool watched) {
            // If the video was asked for at count 4 and the screen has been shown again since, the
            // count is 5 and the late answer is dropped.
            if (watched && self && self->IsShown() && self->showCount == asked) self->Complete(true);
        },
        Placement());
}

void UIBranch::Complete(bool newRun) {
    if (UIGameplayGroup* root = Root.Get()) root->gameObject().SetActive(false);
    branch = nullptr;
    if (auto completed = std::move(onCompleted)) {
        // Emptied before the call, so the callback sees the screen as not shown and may call Show
        // again without its new callback being wiped.
        onCompleted = nullptr;
        completed(newRun);
    }
}

}  // namespace Classes::Impl::UI
