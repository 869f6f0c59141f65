// The virtual joystick: the only free finger is taken once it moves and its drag gives the
// direction and heading; the drawn shape sits where the finger went down, turns toward the drag,
// stretches toward its max outline with the drag's length and returns to rest as it fades.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VectorShape.h"
#include "gameplay/GameFixture.h"
#include "ui/UIJoystick.h"
#include "ui/UIJoystickRenderer.h"
#include "ui/UIJoystickState.h"

using namespace Classes::Impl;
using Engine::InputEvent;
using Engine::Vector2;

namespace {

constexpr Vector2 Screen{1280, 720};
constexpr Vector2 Start{400, 300};

// Drives the joystick's state and renderer with queued finger events, on one object below a
// canvas, and reads back the heading, the position and the blended outline.
class UIJoystickTest : public GameplayTests::GameFixture {
protected:
    UIJoystickTest() {
        StartRuntime();
        runtime->GetInput().SetScreenSize(Screen);
        Engine::GameObject* canvasObject = scene->CreateGameObject("canvas");
        canvasObject->AddComponent<Engine::RectTransform>();
        // One canvas unit stays one screen pixel, so the shape's anchored position can be compared
        // directly with the finger's.
        canvasObject->AddComponent<Engine::Canvas>()->ScaleMode = Engine::CanvasScaleMode::ConstantPixelSize;
        Engine::GameObject* object = scene->CreateGameObject("joystick");
        object->SetParent(canvasObject, false);
        object->SetActive(false);
        auto* rect = object->AddComponent<Engine::RectTransform>();
        // Both anchors at the bottom left make the anchored position count from the same corner as
        // the finger's position.
        rect->AnchorMin = rect->AnchorMax = {0, 0};
        object->AddComponent<Engine::CanvasGroup>()->Alpha = 0;
        renderer = object->AddComponent<UI::UIJoystickRenderer>();
        // The two outlines have the same number of points and differ only by 100 in y. A blend of
        // t therefore moves each y by 100 * t and leaves x alone.
        renderer->MainShape = Shape(*object, "main", {{0, 10}, {10, 10}, {10, 0}});
        renderer->MaxShape = Shape(*object, "max", {{0, 110}, {10, 110}, {10, 100}});
        main = renderer->MainShape.Get();
        state = object->AddComponent<UI::UIJoystickState>();
        object->SetActive(true);
    }

    Engine::VectorShape* Shape(Engine::GameObject& parent, const char* name, Engine::PathSegment segment) {
        Engine::GameObject* object = scene->CreateGameObject(name);
        object->SetParent(&parent, false);
        object->AddComponent<Engine::RectTransform>();
        auto* shape = object->AddComponent<Engine::VectorShape>();
        shape->Outline = {segment};
        return shape;
    }
    // Each event gets a frame of its own, so a touch and the movement after it are never handled
    // in the same frame.
    void Finger(InputEvent::Kind kind, Vector2 at, int finger = 0) {
        runtime->GetInput().Queue({kind, finger, at});
        Step();
    }
    /// A finger down at Start, then dragged by `offset` pixels.
    void Drag(Vector2 offset) {
        Finger(InputEvent::Kind::FingerDown, Start);
        Finger(InputEvent::Kind::FingerMove, Start + offset);
    }

    UI::UIJoystickRenderer* renderer = nullptr;
    UI::UIJoystickState* state = nullptr;
    Engine::VectorShape* main = nullptr;
};

TEST_F(UIJoystickTest, AFingerIsTakenOnceItMovesAndItsDragGivesTheHeading) {
    EXPECT_EQ(UI::UIJoystick::State(), state);
    EXPECT_EQ(UI::UIJoystick::Renderer(), renderer);
    Finger(InputEvent::Kind::FingerDown, Start);
    Step();
    EXPECT_FALSE(state->IsVisible()) << "a finger that only touches draws nothing";

    struct Case {
        Vector2 offset;
        float heading;
    };
    // Headings run clockwise from straight up, in 0 to 360: right is 90, and left is 270 rather
    // than -90. Each offset counts from where the finger went down, not from the case before.
    for (Case c : {Case{{0, 72}, 0}, Case{{72, 0}, 90}, Case{{0, -72}, 180}, Case{{-72, 0}, 270}, Case{{72, 72}, 45}}) {
        Finger(InputEvent::Kind::FingerMove, Start + c.offset);
        ASSERT_TRUE(state->IsVisible());
        EXPECT_EQ(state->Finger(), 0);
        EXPECT_NEAR(state->Direction().x, c.offset.x / Screen.y, 1e-5f);
        EXPECT_NEAR(state->Direction().y, c.offset.y / Screen.y, 1e-5f);
        EXPECT_NEAR(state->GetRotationAngle(), c.heading, 1e-3f);
    }
    state->SetEnabled(false);
    EXPECT_FALSE(state->IsVisible());
    // Not a number rather than 0, because 0 is a real heading, straight up.
    EXPECT_TRUE(std::isnan(state->GetRotationAngle())) << "no drag shown, no heading";
    state->SetEnabled(true);

    Finger(InputEvent::Kind::FingerUp, Start);
    // -1 stands for no finger, since 0 is a valid finger number.
    EXPECT_EQ(state->Finger(), -1);
    EXPECT_TRUE(std::isnan(state->GetRotationAngle()));
}

TEST_F(UIJoystickTest, ASecondFingerOnTheScreenLeavesTheJoystickOff) {
    Drag({50, 0});
    ASSERT_TRUE(state->IsVisible());
    // The first finger is still down and was already dragging, yet the joystick lets go of it: it
    // works only while a single finger touches the screen.
    Finger(InputEvent::Kind::FingerDown, {900, 500}, 1);
    Finger(InputEvent::Kind::FingerMove, {920, 500}, 1);
    EXPECT_FALSE(state->IsVisible());
}

TEST_F(UIJoystickTest, TheShapeSitsUnderTheFingerTurnsToTheDragStretchesAndReturnsToRest) {
    Drag({0, -360});  // half a screen height, straight down
    Step();           // the renderer draws the state of the frame before
    const auto* rect = renderer->GetComponent<Engine::RectTransform>();
    EXPECT_EQ(rect->AnchoredPosition, Start);
    // Half a turn may be reported as 180 or -180, which are the same rotation, so the sign is
    // dropped.
    EXPECT_NEAR(std::abs(renderer->transform().localEulerAngles().z), 180, 1e-3f) << "the shape's up axis points down the drag";
    // The drag is 360 / 720 = 0.5 long, so y becomes 10 + 0.5 * (110 - 10) = 60.
    EXPECT_NEAR(main->Outline[0].Start.y, 60, 1e-4f) << "half way from the resting outline to the max one";
    EXPECT_NEAR(main->Outline[0].End.x, 10, 1e-4f);
    StepSeconds(0.5f);
    EXPECT_GT(renderer->Alpha(), 0.9f);

    Finger(InputEvent::Kind::FingerUp, Start);
    StepSeconds(0.5f);
    EXPECT_LT(renderer->Alpha(), 0.05f);
    // The outline eases back, so a small rest is allowed: 1 unit is a hundredth of the full
    // stretch.
    EXPECT_NEAR(main->Outline[0].Start.y, 10, 1) << "back to the resting outline";
}

}  // namespace
