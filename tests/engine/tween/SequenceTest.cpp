/*
 * Checks sequences: timelines that hold tweens, callbacks, intervals and other sequences, and
 * drive them from one clock. The tests build a timeline through a TweenHandle, advance the
 * fixture's manager with Step, then look at the animated floats and at calls, where the Record
 * callbacks write their names in the order they run. A tween has to be added before it begins;
 * from then on the sequence decides when it starts, pauses, loops and dies.
 */
#include "engine/Log.h"
#include "engine/tween/TweenFixture.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using SequenceTest = TweenFixture;
using Strings = std::vector<std::string>;

TEST_F(SequenceTest, ABlinkFadesUpHoldsAndFadesDownReadingEachStartWhenReached) {
    float alpha = 0;
    TweenHandle blink = tweens.Sequence().OnComplete(Record("sequence"));
    blink.Insert(0, Linear(alpha, 0.8f, 0.2f).OnComplete(Record("in")));
    blink.Insert(0.2f + 0.3f, Linear(alpha, 0, 0.4f).OnComplete(Record("out")));
    EXPECT_NEAR(blink.Duration(), 0.9f, 1e-6f);
    EXPECT_EQ(tweens.ActiveCount(), 1);

    Step(0.1f);
    EXPECT_NEAR(alpha, 0.4f, 1e-5f);
    Step(0.1f);
    EXPECT_FLOAT_EQ(alpha, 0.8f);
    EXPECT_EQ(calls, Strings{"in"});
    alpha = 0.6f;   // someone else moves the value while the blink holds
    Step(0.1f, 3);
    EXPECT_FLOAT_EQ(alpha, 0.6f);
    Step(0.2f);
    EXPECT_NEAR(alpha, 0.3f, 1e-5f);   // faded from 0.6, read at 0.5 s
    Step(0.2f);
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(calls, (Strings{"in", "out", "sequence"}));
    EXPECT_FALSE(blink);
}

// The steps are inserted out of order and passed in a single frame, so the sequence has to run
// them sorted by time. The appended callback lands at the current end, 0.75 s, and must follow the
// completion of the tween that ends there.
TEST_F(SequenceTest, CallbacksAndCompletionsRunInTimeOrderEvenWithinOneLongUpdate) {
    TweenHandle sequence = tweens.Sequence().OnComplete(Record("sequence"));
    sequence.InsertCallback(0.3f, Record("at 0.3"));
    sequence.InsertCallback(0.1f, Record("at 0.1"));
    sequence.Insert(0, Linear(value, 1, 0.2f).OnComplete(Record("tween ends at 0.2")));
    sequence.InsertCallback(0, Record("at 0"));
    sequence.Insert(0.25f, Linear(other, 1, 0.5f).OnComplete(Record("tween ends at 0.75")));
    sequence.AppendCallback(Record("appended"));
    Step(5);
    EXPECT_EQ(calls, (Strings{"at 0", "at 0.1", "tween ends at 0.2", "at 0.3", "tween ends at 0.75", "appended",
                              "sequence"}));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(other, 1);
}

TEST_F(SequenceTest, CallbacksFireOnceWhenReachedFrameByFrame) {
    TweenHandle sequence = tweens.Sequence();
    sequence.InsertCallback(0, Record("start")).InsertCallback(0.25f, Record("quarter")).AppendInterval(1);
    Step(0.1f);
    EXPECT_EQ(calls, Strings{"start"});
    Step(0.1f);
    EXPECT_EQ(calls, Strings{"start"});
    Step(0.1f, 5);
    EXPECT_EQ(calls, (Strings{"start", "quarter"}));
}

TEST_F(SequenceTest, AppendJoinAndIntervalsPlaceStepsOnTheTimeline) {
    float third = 0;
    TweenHandle sequence = tweens.Sequence();
    sequence.Append(Linear(value, 1, 0.2f));          // 0 .. 0.2
    sequence.Join(Linear(other, 1, 0.5f));            // 0 .. 0.5
    // Appending goes behind the longest step so far, not behind the tween it was joined to: the
    // interval starts at 0.5 s, where the joined tween ends.
    sequence.AppendInterval(0.1f);                     // 0.5 .. 0.6
    sequence.Append(Linear(third, 1, 0.4f));           // 0.6 .. 1.0
    EXPECT_NEAR(sequence.Duration(), 1.0f, 1e-6f);
    Step(0.1f);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_NEAR(other, 0.2f, 1e-5f);
    Step(0.1f, 5);
    EXPECT_EQ(third, 0);
    Step(0.2f);
    EXPECT_NEAR(third, 0.5f, 1e-4f);
}

TEST_F(SequenceTest, ADelayedSequenceWaitsBeforeItsChildrenBegin) {
    value = 3;
    TweenHandle sequence = tweens.Sequence().SetDelay(0.5f);
    sequence.Append(Linear(value, 5, 1));
    Step(0.25f);
    value = 1;   // read when the sequence reaches the tween, not before
    Step(0.25f, 3);
    // With the start read as 1 at 0.5 s, half of the way to 5 gives 3; a start read at creation
    // would give 4.
    EXPECT_NEAR(value, 3, 1e-5f);
}

TEST_F(SequenceTest, PausingASequencePausesItsChildren) {
    TweenHandle child = Linear(value, 1, 1);
    TweenHandle sequence = tweens.Sequence().Append(child);
    Step(0.25f);
    sequence.Pause();
    EXPECT_TRUE(child.IsActive());
    EXPECT_FALSE(child.IsPlaying());
    Step(0.25f, 4);
    EXPECT_NEAR(value, 0.25f, 1e-5f);
    sequence.Play();
    EXPECT_TRUE(child.IsPlaying());
    Step(0.25f);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
}

TEST_F(SequenceTest, KillingASequenceKillsItsChildrenSilently) {
    TweenHandle child = Linear(value, 1, 1).OnComplete(Record("child"));
    TweenHandle sequence = tweens.Sequence().Append(child).AppendCallback(Record("callback")).OnComplete(Record("sequence"));
    Step(0.5f);
    sequence.Kill();
    EXPECT_FALSE(sequence);
    EXPECT_FALSE(child);
    Step(1, 2);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(SequenceTest, CompletingASequenceRunsEveryStepOnce) {
    TweenHandle sequence = tweens.Sequence().OnComplete(Record("sequence"));
    sequence.Append(Linear(value, 1, 1).OnComplete(Record("child")));
    sequence.AppendCallback(Record("callback"));
    sequence.Append(Linear(other, 2, 1));
    Step(0.5f);
    // The rest of the timeline is run through in order, so the tween on other, which had not
    // begun, still reaches 2 and the callback before it is not skipped.
    sequence.Kill(true);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(other, 2);
    EXPECT_EQ(calls, (Strings{"child", "callback", "sequence"}));
    Step(1);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(SequenceTest, ChildrenFollowTheSequencesClockNotTheirOwn) {
    TweenHandle sequence = tweens.Sequence().SetUpdate(true);
    sequence.Append(Linear(value, 1, 1));
    TweenHandle scaledSequence = tweens.Sequence();
    scaledSequence.Append(Linear(other, 1, 1).SetUpdate(true));
    // The scaled clock stands here and the unscaled one moves. The first sequence takes its child
    // along; the second stands still although its child asked for unscaled time.
    for (int i = 0; i < 3; ++i) tweens.Update(0, 0.1f);
    EXPECT_NEAR(value, 0.3f, 1e-5f);
    EXPECT_EQ(other, 0);
}

TEST_F(SequenceTest, RestartLoopsReplayCallbacksAndStartValues) {
    value = 2;
    int halfway = 0;
    TweenHandle sequence = tweens.Sequence().SetLoops(3, LoopType::Restart).OnComplete(Record("sequence"));
    sequence.Append(Linear(value, 10, 1)).InsertCallback(0.5f, [&] { ++halfway; });
    Step(0.25f, 5);
    EXPECT_NEAR(value, 4, 1e-4f);   // 1.25 s: second loop from the start value read once
    EXPECT_EQ(halfway, 1);
    // From 1.25 to 2.75 s the frame passes the callback's point at 1.5 and at 2.5 s, so the count
    // rises by two. The value is three quarters into the third loop: 2 + 8 · 0.75 = 8.
    Step(1.5f);                       // straight across a loop end
    EXPECT_NEAR(value, 8, 1e-4f);
    EXPECT_EQ(halfway, 3);
    Step(1);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(halfway, 3);
    EXPECT_EQ(calls, Strings{"sequence"});
}

TEST_F(SequenceTest, YoyoLoopsPlayBackwardsWithoutCallbacks) {
    int halfway = 0;
    TweenHandle sequence = tweens.Sequence().SetLoops(2, LoopType::Yoyo);
    sequence.Append(Linear(value, 10, 1)).InsertCallback(0.5f, [&] { ++halfway; });
    Step(0.25f, 5);
    EXPECT_NEAR(value, 7.5f, 1e-4f);
    // By 1.75 s the way back has passed the callback's point again, at 1.5 s, yet the count has to
    // stay at one.
    Step(0.25f, 2);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    Step(1);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(halfway, 1);
    EXPECT_FALSE(sequence);
}

TEST_F(SequenceTest, NestedSequencesRunInsideTheirParent) {
    TweenHandle inner = tweens.Sequence();
    inner.Append(Linear(value, 1, 0.5f)).AppendCallback(Record("inner end"));
    TweenHandle outer = tweens.Sequence().SetLoops(2).OnComplete(Record("outer"));
    outer.AppendInterval(0.5f).Append(inner).AppendCallback(Record("outer end"));
    Step(0.25f, 3);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    // This frame reaches 1 s, the end of the first outer loop: both callbacks run, and starting
    // the second loop puts the inner sequence back to its start too.
    Step(0.25f);
    EXPECT_EQ(calls, (Strings{"inner end", "outer end"}));
    EXPECT_EQ(value, 0);   // the second loop has begun: back at the start
    Step(0.25f, 3);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    Step(1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(calls, (Strings{"inner end", "outer end", "inner end", "outer end", "outer"}));
}

TEST_F(SequenceTest, StepsThatCannotJoinAreRefusedWithAWarning) {
    ScopedLogCapture log;
    TweenHandle running = Linear(value, 1, 1);
    TweenHandle endless = Linear(other, 1, 1).SetLoops(-1);
    TweenHandle sequence = tweens.Sequence().AppendInterval(1);
    Step(0.1f);
    sequence.Append(running);                 // has begun (and the sequence too)
    TweenHandle fresh = tweens.Sequence();
    fresh.Append(endless);
    fresh.Append(fresh);
    fresh.Append(TweenHandle{});
    TweenHandle child = Linear(value, 1, 1);
    fresh.Append(child);
    TweenHandle another = tweens.Sequence();
    another.Append(child);                    // already in a sequence
    Linear(value, 1, 1).Append(child);        // not a sequence
    child.Kill();                             // controlled through its sequence only
    // Seven refusals: the running tween, the endless one, the sequence added to itself, the empty
    // handle, the child added a second time, the append to a plain tween and the kill of a child.
    EXPECT_EQ(log.Sink().Count(LogLevel::Warning, "Tween:"), 7);
    EXPECT_TRUE(child);
    EXPECT_NEAR(fresh.Duration(), 1, 1e-6f);
    EXPECT_NEAR(another.Duration(), 0, 1e-6f);
    Step(0.1f);
    EXPECT_TRUE(endless);
    EXPECT_TRUE(running);
}

TEST_F(SequenceTest, ACallbackMayReplaceItsOwnSequence) {
    // A blink restarted from its own fade-in callback: the old one dies, the new one runs.
    TweenHandle current;
    float alpha = 0;
    // The fade-in's completion calls start again, so it has to be a named std::function captured
    // by reference. The first two fade-ins restart the blink and the third lets it go on: three
    // times 0.2 s plus 0.2 s of fade-out fits in the ten frames.
    std::function<void()> start = [&] {
        // On the first call the handle is empty and this does nothing; later it kills the sequence
        // whose callback is running.
        current.Kill();
        current = tweens.Sequence();
        current.Insert(0, Linear(alpha, 1, 0.2f).OnComplete([&] {
            calls.push_back("in");
            if (calls.size() < 3) start();
        }));
        current.Insert(0.2f, Linear(alpha, 0, 0.2f).OnComplete(Record("out")));
    };
    start();
    Step(0.1f, 10);
    EXPECT_EQ(calls, (Strings{"in", "in", "in", "out"}));
    EXPECT_EQ(alpha, 0);
    EXPECT_FALSE(current);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
}  // namespace Engine
