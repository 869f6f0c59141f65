// Scripted input files: every action lands on its frame, and a malformed script is refused
// with one error line naming the file, the event (or the line and column) and the problem.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Log.h"

using Engine::InputEvent;
using Engine::InputScript;
using Engine::LogLevel;

namespace {

// One script entry can give events on two frames: a tap is a finger down on its own frame and a
// finger up on the next, and "key" is a press followed by a release one frame later.
TEST(InputScriptTest, EveryActionLandsOnItsFrame) {
    Engine::ScopedLogCapture log;
    auto script = InputScript::Parse(R"({"events": [
        {"frame": 2, "tap": [0.5, 0.25], "finger": 3},
        {"frame": 5, "key": "Space"},
        {"frame": 6, "keyDown": "Mouse1"},
        {"frame": 7, "axis": {"Horizontal": -1, "Mouse Y": 0.5}},
        {"frame": 2147483646, "keyUp": "Left Shift"}]})",
                                     "input.json");
    ASSERT_TRUE(script);
    EXPECT_EQ(log.Sink().Lines().size(), 0u);
    // Script positions are fractions of the screen size passed here: 0.5 of 200 gives x 100, and
    // 0.25 of 100 gives y 25.
    auto down = script->EventsAt(2, {200, 100});
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].kind, InputEvent::Kind::FingerDown);
    EXPECT_EQ(down[0].finger, 3);
    EXPECT_FLOAT_EQ(down[0].position.x, 100);
    EXPECT_FLOAT_EQ(down[0].position.y, 25);
    ASSERT_EQ(script->EventsAt(3, {200, 100}).size(), 1u);
    EXPECT_EQ(script->EventsAt(3, {200, 100})[0].kind, InputEvent::Kind::FingerUp);
    // Frame 6 holds two events: the release of Space, pressed on frame 5, comes before the Mouse1
    // press written for frame 6 itself.
    EXPECT_EQ(script->EventsAt(6, {1, 1})[0].kind, InputEvent::Kind::KeyUp);  // the key's release
    EXPECT_EQ(script->EventsAt(6, {1, 1})[1].name, "Mouse1");
    auto axes = script->EventsAt(7, {1, 1});
    // One axis entry gives one event for each axis it names.
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_FLOAT_EQ(axes[0].value, -1);
    // This is one below the largest 32-bit int, the highest frame accepted, because a tap or key
    // still needs a following frame for its release.
    EXPECT_EQ(script->LastFrame(), 2147483646);
}

TEST(InputScriptTest, MalformedScriptsStopWithOneLineNamingTheEvent) {
    // Several values are picked to slip through a careless narrowing: frame 4294967297 would wrap
    // to 1 and finger 4294967296 to 0 in 32 bits. 1e999 does not fit a double and fails in the
    // JSON parser with a line and column, while 1e300 parses and is refused only when it has to
    // fit a float, so its error names the event instead.
    struct Case {
        const char* name;
        const char* text;
        const char* expected;  // part of the one error line
    } cases[] = {
        {"syntax error", "{\"events\": [\n  {\"frame\": 1,, \"tap\": [0, 0]}]}", "input.json: line 2, column 15: malformed JSON"},
        {"number beyond a double", R"({"events": [{"frame": 1, "axis": {"Vertical": 1e999}}]})", "line 1, column 51: number overflow"},
        {"no events", R"({"taps": []})", "input.json: /events: expected an array of events"},
        {"negative frame", R"({"events": [{"frame": -1, "tap": [0, 0]}]})", "/events/0: expected an object with a frame number from 0"},
        {"frame past 32 bits", R"({"events": [{"frame": 4294967297, "tap": [0, 0]}]})", "/events/0: expected an object with a frame number"},
        {"last frame has no next", R"({"events": [{"frame": 2147483647, "key": "A"}]})", "/events/0: expected an object with a frame number"},
        {"fractional frame", R"({"events": [{"frame": 1.5, "tap": [0, 0]}]})", "/events/0: expected an object with a frame number"},
        {"finger out of range", R"({"events": [{"frame": 1, "tap": [0, 0], "finger": 4294967296}]})", "/events/0: finger must be 0..9"},
        {"no action", R"({"events": [{"frame": 1}]})", "/events/0: no action"},
        {"two actions", R"({"events": [{"frame": 1, "up": [0, 0]}, {"frame": 1, "tap": [0, 0], "key": "A"}]})",
         "/events/1: more than one action (key and tap)"},
        {"unknown member", R"({"events": [{"frame": 1, "tap": [0, 0], "fingre": 2}]})", "/events/0: unknown key \"fingre\""},
        {"unknown key name", R"({"events": [{"frame": 1, "key": "Spacebar"}]})", "/events/0: key: unknown key name \"Spacebar\""},
        {"key name in the wrong case", R"({"events": [{"frame": 1, "keyDown": "space"}]})",
         "keyDown: unknown key name \"space\" (the key is called \"Space\")"},
        {"unknown axis", R"({"events": [{"frame": 1, "axis": {"Sideways": 1}}]})", "/events/0: axis: unknown axis \"Sideways\""},
        {"axis beyond a float", R"({"events": [{"frame": 1, "axis": {"Mouse X": 1e300}}]})", "/events/0: axis Mouse X: expected a number"},
        {"point beyond a float", R"({"events": [{"frame": 1, "move": [1e300, 0]}]})", "/events/0: move: expected [x, y]"},
    };
    for (auto& c : cases) {
        // A new capture for each case keeps the lines of earlier cases out of the count.
        Engine::ScopedLogCapture log;
        EXPECT_FALSE(InputScript::Parse(c.text, "input.json")) << c.name;
        // Must stop the test on a mismatch, since the failure message below reads the first line.
        ASSERT_EQ(log.Sink().Lines().size(), 1u) << c.name;
        EXPECT_EQ(log.Sink().Count(LogLevel::Error, c.expected), 1) << c.name << ": " << log.Sink().Lines()[0].message;
    }
}

}  // namespace
