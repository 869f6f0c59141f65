// The confetti burst: a finished level throws every piece up from the bottom edge, the pieces
// fall back under gravity on unscaled time, and the burst hides itself when it is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/Door.h"
#include "gameplay/Events.h"
#include "gameplay/maps/Map.h"
#include "ui/LevelScreensFixture.h"
#include "ui/UIConfetti.h"

using namespace Classes::Impl;

namespace {

// Lays six pieces under a root stretched over a canvas, with the confetti component on a separate
// object so that hiding the root doesn't switch the component off.
class UIConfettiTest : public UiTests::LevelScreensFixture {
protected:
    UIConfettiTest() {
        Engine::GameObject* canvas = scene->CreateGameObject("canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        root = scene->CreateGameObject("pieces");
        root->SetParent(canvas, false);
        auto* area = root->AddComponent<Engine::RectTransform>();
        area->AnchorMin = {0, 0};
        // Anchors in opposite corners with no extra size make the area exactly as large as its
        // parent.
        area->AnchorMax = {1, 1};
        area->SizeDelta = {0, 0};
        for (int i = 0; i < 6; ++i) {
            Engine::GameObject* piece = scene->CreateGameObject("piece");
            piece->SetParent(root, false);
            pieces.push_back(piece->AddComponent<Engine::RectTransform>());
        }
        Engine::GameObject* object = scene->CreateGameObject("confetti");
        // Stays inactive until Root is set, so the component never comes up without its pieces.
        object->SetActive(false);
        confetti = object->AddComponent<UI::UIConfetti>();
        confetti->Root = root;
        object->SetActive(true);
        // Nothing here hides the root, yet the test expects it hidden at first: the component does
        // that itself by the end of this frame.
        Step();
    }
    // Starts far below any real position, so the first piece replaces it.
    float HighestPiece() const {
        float y = -1e9f;
        for (auto* piece : pieces) y = std::max(y, piece->AnchoredPosition.y);
        return y;
    }

    Engine::GameObject* root = nullptr;
    std::vector<Engine::RectTransform*> pieces;
    UI::UIConfetti* confetti = nullptr;
};

TEST_F(UIConfettiTest, AFinishedLevelThrowsThePiecesUpThenTheyFallAndTheBurstHides) {
    EXPECT_FALSE(root->activeSelf());
    Gameplay::Events::OnDoorKicked(
        Gameplay::Maps::Map::Loaded()->gameObject().FindChild("Exit")->GetComponent<Gameplay::Door>());
    ASSERT_TRUE(confetti->IsPlaying());
    EXPECT_TRUE(root->activeSelf());

    // On scaled time the 2.8 seconds stepped below would count as only 0.28, far too few for the
    // burst to rise, fall and end.
    runtime->GetClock().SetTimeScale(0.1f);  // slow motion does not hold them
    StepSeconds(0.3f);
    // This needn't be the peak; it is only a height that the pieces must have dropped under 1.5
    // seconds later.
    const float rising = HighestPiece();
    EXPECT_GT(rising, 150);
    StepSeconds(1.5f);
    EXPECT_LT(HighestPiece(), rising) << "gravity brings them down again";
    StepSeconds(1.0f);
    EXPECT_FALSE(confetti->IsPlaying());
    EXPECT_FALSE(root->activeSelf());
}

}  // namespace
