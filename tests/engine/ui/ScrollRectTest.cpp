/*
 * Checks that a scroll view moves its content by dragging, keeps it within its ends, lets it glide
 * after release and leaves taps to the buttons inside. Touches are queued through the fixture and
 * take effect when a frame is stepped; the tests then read the content's rectangle and the
 * recorded entry numbers. The content's bottom edge runs from y -300, showing its top, to y 100,
 * showing its end, a range of 400.
 */
#include "engine/ui/ScrollRect.h"

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "UiFixture.h"

namespace EngineTests {
namespace {

using Engine::Vector2;

// A 200 x 200 vertical list at (100, 100) whose 600 high content starts at its top.
class ScrollRectTest : public UiFixture {
protected:
    ScrollRectTest() {
        Engine::Canvas* canvas = MakeCanvas();
        Engine::Image* view = MakeImage(*canvas, "View", {100, 100, 200, 200});
        scroll = view->gameObject().AddComponent<Engine::ScrollRect>();
        content = MakeRect(*view, "Content", {});
        content->AnchorMin = {0, 1};
        content->AnchorMax = {1, 1};
        content->Pivot = {0.5f, 1};
        content->SizeDelta = {0, 600};
        scroll->Content = content;
        scroll->Horizontal = false;
        // Entry i sits i * 100 below the content's top.
        for (int i = 0; i < 6; ++i) {
            auto* entry = MakeImage(*content, "Entry" + std::to_string(i), {0, 500.0f - 100.0f * i, 200, 100});
            auto* button = entry->gameObject().AddComponent<Engine::Button>();
            // The entry number is captured by value because the loop variable is gone by the time
            // a click arrives.
            button->OnClick.Add(this, [this, i] { clicks.push_back(i); });
        }
    }
    // Spreads the movement over the given number of frames so that the scroll view sees a gradual
    // drag: (150, 150) to (180, 250) in 4 steps moves (7.5, 25) a frame. The last step already
    // reaches the end point, so lifting adds no movement.
    void Drag(Vector2 from, Vector2 to, int steps) {
        Down(from);
        Step();
        for (int s = 1; s <= steps; ++s) {
            Move(from + (to - from) * (float(s) / float(steps)));
            Step();
        }
        Up(to);
        Step();
    }
    Engine::ScrollRect* scroll;
    Engine::RectTransform* content;
    std::vector<int> clicks;
};

TEST_F(ScrollRectTest, TapsClickEntriesVisibleInTheViewportOnly) {
    ExpectRect(content->GetRect(), 100, -300, 200, 600);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1, 1e-5f);
    Tap({150, 250});
    Tap({150, 150});
    Tap({150, 50});  // entry 2 lies here, below the viewport
    EXPECT_EQ(clicks, (std::vector<int>{0, 1}));
    EXPECT_FALSE(Events().IsPointerOverWidget({150, 50}));
}

TEST_F(ScrollRectTest, DraggingMovesTheContentAndCancelsTheButtonPress) {
    scroll->Inertia = false;
    Drag({150, 150}, {180, 250}, 4);
    EXPECT_TRUE(clicks.empty());
    ExpectRect(content->GetRect(), 100, -200, 200, 600);  // vertical only
    // The content moved 100 of its 400 range away from the top, which counts as 1: 1 - 100 / 400 =
    // 0.75. Entry 2 now covers y 100 to 200, where the next tap lands.
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0.75f, 1e-5f);
    EXPECT_FALSE(scroll->IsDragging());

    Tap({150, 150});
    EXPECT_EQ(clicks, (std::vector<int>{2}));
}

TEST_F(ScrollRectTest, ClampedContentStopsAtBothEnds) {
    scroll->Inertia = false;
    // One drag cannot cover the range because it has to start inside the viewport; together these
    // ask for 140 + 180 + 180 = 500, past the 400 available.
    Drag({150, 150}, {150, 290}, 2);
    Drag({150, 110}, {150, 290}, 2);
    Drag({150, 110}, {150, 290}, 2);
    ExpectRect(content->GetRect(), 100, 100, 200, 600);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-5f);

    Drag({150, 290}, {150, 110}, 3);
    Drag({150, 290}, {150, 110}, 3);
    Drag({150, 290}, {150, 110}, 3);
    ExpectRect(content->GetRect(), 100, -300, 200, 600);

    scroll->SetNormalizedPosition({0, 0.5f});
    ExpectRect(content->GetRect(), 100, -100, 200, 600);
}

TEST_F(ScrollRectTest, ContentGlidesAfterReleaseAndSlowsDown) {
    Drag({150, 120}, {150, 200}, 4);
    float afterDrag = content->GetRect().y;
    EXPECT_GT(glm::length(scroll->Velocity()), 0);
    Step(5);
    float soon = content->GetRect().y;
    EXPECT_GT(soon, afterDrag);
    Step(300);
    // The speed has to reach exactly zero rather than fade forever, otherwise the content would
    // keep creeping.
    EXPECT_EQ(scroll->Velocity(), Vector2(0, 0));
    float settled = content->GetRect().y;
    EXPECT_LE(settled, 100.0f);
    Step(10);
    EXPECT_FLOAT_EQ(content->GetRect().y, settled);

    scroll->StopMovement();
    EXPECT_EQ(scroll->Velocity(), Vector2(0, 0));
}

TEST_F(ScrollRectTest, ContentSmallerThanTheViewportDoesNotMove) {
    content->SizeDelta = {0, 150};
    Drag({150, 150}, {150, 250}, 2);
    ExpectRect(content->GetRect(), 100, 150, 200, 150);
    // With 150 of content in a 200 high viewport there is no range to divide by, and the position
    // reads as zero.
    EXPECT_EQ(scroll->NormalizedPosition(), Vector2(0, 0));
}

}  // namespace
}  // namespace EngineTests
