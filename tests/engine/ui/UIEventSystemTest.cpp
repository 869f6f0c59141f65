/*
 * Checks how queued finger events become press, release and click on the right button, and which
 * widget counts as being under a point. Buttons made here append their events to one shared list,
 * so the tests compare both the set and the order of what happened. Input is only handled when a
 * frame is stepped, whereas IsPointerOverWidget answers at once from the current state of the
 * tree. A press belongs to the button it started on, and a click also needs the lift to end there
 * with the press still valid.
 */
#include "engine/ui/UIEventSystem.h"

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "UiFixture.h"

namespace EngineTests {
namespace {

using Engine::Vector2;

class UIEventSystemTest : public UiFixture {
protected:
    Engine::Button* MakeButton(Engine::Component& parent, const std::string& name, Engine::Rect rect) {
        auto* button = MakeImage(parent, name, rect)->gameObject().AddComponent<Engine::Button>();
        Record(*button, name);
        return button;
    }
    // The name is captured by value, since the listeners run long after the caller's string may be
    // gone. The list outlives single taps, so tests clear it between scenarios.
    void Record(Engine::Button& button, const std::string& name) {
        button.OnPress.Add(this, [this, name] { events.push_back(name + " press"); });
        button.OnRelease.Add(this, [this, name] { events.push_back(name + " release"); });
        button.OnClick.Add(this, [this, name] { events.push_back(name + " click"); });
    }
    std::vector<std::string> events;
    using Events_ = std::vector<std::string>;
};

TEST_F(UIEventSystemTest, ACanvasStartsTheEventSystem) {
    // Nothing has asked for the service yet; creating the canvas is what brings it into being.
    EXPECT_EQ(runtime().FindService<Engine::UIEventSystem>(), nullptr);
    MakeCanvas();
    EXPECT_NE(runtime().FindService<Engine::UIEventSystem>(), nullptr);
}

TEST_F(UIEventSystemTest, ClickOnlyWhenReleasedOverTheSameButton) {
    Engine::Canvas* canvas = MakeCanvas();
    MakeButton(*canvas, "A", {100, 100, 100, 100});
    MakeButton(*canvas, "B", {300, 100, 100, 100});

    Tap({150, 150});
    EXPECT_EQ(events, (Events_{"A press", "A release", "A click"}));

    events.clear();
    Down({150, 150});
    Step();
    Move({250, 150});
    Step();
    Up({250, 150});
    Step();
    EXPECT_EQ(events, (Events_{"A press", "A release"}));

    events.clear();
    Down({150, 150});
    Step();
    // No move is queued before this lift, so the position carried by the lift itself must decide.
    // It is over B, yet B gets no event because the press began on A.
    Up({350, 150});
    Step();
    EXPECT_EQ(events, (Events_{"A press", "A release"}));

    // Sliding off and back on before lifting still clicks.
    events.clear();
    Down({150, 150});
    Step();
    Move({600, 600});
    Step();
    // The finger was last seen at (600, 600); the lift's own position brings it back over A. One
    // release is recorded for the whole gesture.
    Up({160, 160});
    Step();
    EXPECT_EQ(events, (Events_{"A press", "A release", "A click"}));
}

TEST_F(UIEventSystemTest, ATapWithinOneFrameClicks) {
    Engine::Canvas* canvas = MakeCanvas();
    MakeButton(*canvas, "A", {100, 100, 100, 100});
    Down({150, 150});
    Up({150, 150});
    // Both events wait in the queue for this single frame, so the press must be completed before
    // the lift is looked at.
    Step();
    EXPECT_EQ(events, (Events_{"A press", "A release", "A click"}));
}

TEST_F(UIEventSystemTest, TopmostIsHigherSortOrderThenLaterInHierarchy) {
    Engine::Canvas* front = MakeCanvas("Front", 5);
    Engine::Canvas* back = MakeCanvas("Back", 0);
    MakeButton(*back, "Low", {0, 0, 400, 400});
    MakeButton(*back, "High", {100, 100, 400, 400});
    MakeButton(*front, "Front", {300, 300, 100, 100});

    // All three buttons cover (350, 350), and the front canvas wins by sort order although it was
    // created first. At (150, 150) only Low and High overlap and the later sibling wins; (50, 50)
    // is covered by Low alone.
    Tap({350, 350});
    Tap({150, 150});
    Tap({50, 50});
    EXPECT_EQ(events, (Events_{"Front press", "Front release", "Front click", "High press", "High release",
                               "High click", "Low press", "Low release", "Low click"}));

    // Moving the low button last among its siblings puts it on top.
    events.clear();
    Engine::GameObject* low = back->gameObject().FindChild("Low");
    // Detaching and attaching again appends the object after its siblings, which is what changes
    // the drawing order.
    low->SetParent(nullptr, false);
    low->SetParent(&back->gameObject(), false);
    Tap({150, 150});
    EXPECT_EQ(events, (Events_{"Low press", "Low release", "Low click"}));
}

TEST_F(UIEventSystemTest, LabelsOnAButtonCountAsTheButtonUnlessTheyAreNoTarget) {
    Engine::Canvas* canvas = MakeCanvas();
    Engine::Button* below = MakeButton(*canvas, "Below", {0, 0, 400, 400});
    Engine::Button* button = MakeButton(*canvas, "Button", {100, 100, 200, 200});
    // The label covers the whole button and is the topmost target there, so the press has to
    // travel up from it to the button.
    auto* label = MakeRect(*button, "Label", {0, 0, 200, 200})->gameObject().AddComponent<Engine::Text>();
    Tap({150, 150});
    EXPECT_EQ(events, (Events_{"Button press", "Button release", "Button click"}));

    events.clear();
    label->RaycastTarget = false;
    // Both have to be switched off: with only the label out of the way, the button's own image
    // would still catch the tap.
    button->GetComponent<Engine::Image>()->RaycastTarget = false;
    Tap({150, 150});
    EXPECT_EQ(events, (Events_{"Below press", "Below release", "Below click"}));
    (void)below;
}

TEST_F(UIEventSystemTest, GroupsLetThroughOrSwallowTouches) {
    Engine::Canvas* canvas = MakeCanvas();
    MakeButton(*canvas, "Below", {0, 0, 400, 400});
    Engine::Button* top = MakeButton(*canvas, "Top", {100, 100, 200, 200});
    auto* group = top->gameObject().AddComponent<Engine::CanvasGroup>();

    group->BlocksRaycasts = false;
    Tap({150, 150});
    EXPECT_EQ(events, (Events_{"Below press", "Below release", "Below click"}));

    // Not interactable but blocking: the touch stops at the group and nothing reacts.
    events.clear();
    group->BlocksRaycasts = true;
    group->Interactable = false;
    Tap({150, 150});
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Events().IsPointerOverWidget({150, 150}));

    // A button that stops being interactable while held does not click.
    group->Interactable = true;
    Down({150, 150});
    Step();
    // The press was accepted while the group was interactable, so the state has to be checked
    // again at the lift. The release is still reported, which lets the button leave its pressed
    // look.
    group->Interactable = false;
    Up({150, 150});
    Step();
    EXPECT_EQ(events, (Events_{"Top press", "Top release"}));
}

TEST_F(UIEventSystemTest, InactiveDisabledAndWorldSpaceWidgetsAreNotHit) {
    Engine::Canvas* canvas = MakeCanvas();
    Engine::Button* button = MakeButton(*canvas, "A", {100, 100, 100, 100});
    Vector2 p{150, 150};
    EXPECT_TRUE(Events().IsPointerOverWidget(p));
    EXPECT_FALSE(Events().IsPointerOverWidget({250, 150}));

    button->gameObject().SetActive(false);
    // This and the next two checks restore the state afterwards, so a miss can only come from the
    // one switch being tested.
    EXPECT_FALSE(Events().IsPointerOverWidget(p));
    button->gameObject().SetActive(true);

    button->GetComponent<Engine::Image>()->SetEnabled(false);
    EXPECT_FALSE(Events().IsPointerOverWidget(p));
    button->GetComponent<Engine::Image>()->SetEnabled(true);

    canvas->SetEnabled(false);
    EXPECT_FALSE(Events().IsPointerOverWidget(p));
    canvas->SetEnabled(true);

    canvas->RenderMode = Engine::CanvasRenderMode::WorldSpace;
    EXPECT_FALSE(Events().IsPointerOverWidget(p));
    // Screen space through a camera still takes touches; only the world space mode is left out.
    canvas->RenderMode = Engine::CanvasRenderMode::ScreenSpaceCamera;
    EXPECT_TRUE(Events().IsPointerOverWidget(p));

    // A disabled button swallows nothing: the touch is not taken, but the image is still hit.
    button->SetEnabled(false);
    Tap(p);
    EXPECT_TRUE(events.empty());
}

TEST_F(UIEventSystemTest, FingersRecordWhetherTheyStartedOverAWidget) {
    Engine::Canvas* canvas = MakeCanvas();
    MakeButton(*canvas, "A", {100, 100, 100, 100});
    Down({150, 150}, 0);
    Down({600, 600}, 1);
    Step();
    // The finger is dereferenced below, so a missing one must end the test here rather than crash
    // it.
    ASSERT_NE(runtime().GetInput().GetFinger(0), nullptr);
    ASSERT_NE(runtime().GetInput().GetFinger(1), nullptr);
    EXPECT_TRUE(runtime().GetInput().GetFinger(0)->StartedOverGui);
    EXPECT_FALSE(runtime().GetInput().GetFinger(1)->StartedOverGui);
}

TEST_F(UIEventSystemTest, InputSwitchedOffMakesEveryWidgetIgnoreTouches) {
    Engine::Canvas* canvas = MakeCanvas();
    MakeButton(*canvas, "A", {100, 100, 100, 100});

    Events().SetInputEnabled(false);
    Tap({150, 150});
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(Events().IsPointerOverWidget({150, 150}));
    Down({150, 150});
    Step();
    // The finger stays down until after this check so that its record still exists; it is lifted
    // below so that the next part starts without a held finger.
    EXPECT_FALSE(runtime().GetInput().GetFinger(0)->StartedOverGui);
    Up({150, 150});
    Step();

    // Switching off while a finger holds the button cancels the press: no click later.
    Events().SetInputEnabled(true);
    Down({150, 150});
    Step();
    Events().SetInputEnabled(false);
    // No frame is stepped between off and on, so the cancelling cannot depend on a frame noticing
    // that input was off.
    Events().SetInputEnabled(true);
    Up({150, 150});
    Step();
    EXPECT_EQ(events, (Events_{"A press", "A release"}));
}

TEST_F(UIEventSystemTest, AClickHandlerMaySwitchInputOffAndDestroyTheButton) {
    Engine::Canvas* canvas = MakeCanvas();
    Engine::Button* a = MakeButton(*canvas, "A", {100, 100, 100, 100});
    Engine::Button* b = MakeButton(*canvas, "B", {300, 100, 100, 100});
    // This destroys the button from inside its own click event, so the event system must not touch
    // that button once the handler returns.
    a->OnClick.Add(this, [this, a] {
        Events().SetInputEnabled(false);
        Engine::DestroyImmediate(&a->gameObject());
    });
    // Both fingers lift in the same frame; A's click switches input off before B is handled.
    Down({150, 150}, 0);
    Down({350, 150}, 1);
    Step();
    Up({150, 150}, 0);
    Up({350, 150}, 1);
    Step();
    // B still gets its release, because switching input off ends its press, but its lift over
    // itself no longer makes a click. Without the cancel the list would end with "B click".
    EXPECT_EQ(events, (Events_{"A press", "B press", "A release", "A click", "B release"}));
    EXPECT_FALSE(b->IsPressed());
}

}  // namespace
}  // namespace EngineTests
