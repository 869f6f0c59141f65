/*
 * Keeps a tween's position and turns it into a loop index and a time within that loop. Advance,
 * Finish and an enclosing sequence all go through SeekTo, which waits out the delay, begins the
 * tween once, and then either shows the state or completes it. Silent seeks take a short path that
 * only renders.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

// Runs a callback that may replace or clear itself while it runs (through a handle): the running
// copy lives outside the tween until it returns.
void Invoke(std::function<void()>& callback) {
    if (!callback) return;
    struct Restore {
        std::function<void()>& slot;
        std::function<void()> running;
        ~Restore() {
            if (!slot) slot = std::move(running);
        }
    } restore{callback, std::move(callback)};
    // A moved-from std::function has an unspecified state; emptying the slot lets Restore tell
    // whether the call stored a new callback.
    callback = nullptr;
    restore.running();
}

}  // namespace

Tween::Tween(float seconds) : duration(std::max(seconds, 0.0f)) {}

void Tween::SetEase(Ease value, float overshootOrAmplitude, float periodValue) {
    ease = value;
    overshoot = overshootOrAmplitude;
    period = periodValue;
}

bool Tween::SetDelay(float seconds) {
    if (begun || parent) return false;
    delay = std::max(seconds, 0.0f);
    return true;
}

bool Tween::SetLoops(int count, LoopType type) {
    if (begun || parent) return false;
    loops = count == 0 ? 1 : std::max(count, -1);
    loopType = type;
    return true;
}

double Tween::Elapsed() const { return std::max(position - delay, 0.0); }

double Tween::TotalSpan() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay) + static_cast<double>(duration) * loops;
}

long Tween::CurrentLoop() const {
    if (duration <= 0) return 0;
    auto loop = static_cast<long>(std::floor(Elapsed() / duration));
    return loops > 0 ? std::min(loop, static_cast<long>(loops - 1)) : loop;
}

double Tween::Mirrored(long loop, double timeInLoop) const {
    bool backward = loopType == LoopType::Yoyo && loop % 2 == 1;
    return backward ? duration - timeInLoop : timeInLoop;
}

float Tween::EasedProgress(double time) const {
    return EaseEvaluate(ease, static_cast<float>(time), duration, overshoot, period);
}

void Tween::SeekTo(double time, bool silent) {
    // Before it begins, a tween has read no start values, so there is nothing to show silently.
    if (killed || (silent && !begun)) return;
    const double span = TotalSpan();
    position = std::clamp(time, 0.0, span);
    if (silent) {
        silentRender = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{silentRender};
        ShowAt(Elapsed());
        return;
    }
    if (position < delay) return;
    if (!begun) {
        begun = true;
        Begin();
        if (killed) return;
    }
    if (completed) return;
    // Zero duration is tested apart: with endless loops the span is infinite and the position
    // would never reach it.
    if (duration <= 0 || position >= span) {
        CompleteTimeline();
        return;
    }
    ShowAt(Elapsed());
    if (!killed) Invoke(onUpdate);
}

void Tween::ShowAt(double elapsed) {
    // At the very end the floor below would name a loop past the last: two loops of 1 s at 2 s
    // give index 2. So the last loop is shown at its end, which is time 0 for a backward yoyo
    // loop.
    if (duration <= 0 || (loops > 0 && elapsed >= static_cast<double>(duration) * loops)) {
        long last = loops > 0 ? loops - 1 : CurrentLoop();
        Render(last, Mirrored(last, duration));
        return;
    }
    auto loop = static_cast<long>(std::floor(elapsed / duration));
    double inLoop = std::clamp(elapsed - static_cast<double>(loop) * duration, 0.0, static_cast<double>(duration));
    Render(loop, Mirrored(loop, inLoop));
}

void Tween::CompleteTimeline() {
    ShowAt(Elapsed());
    if (killed) return;
    // Marked done before any callback runs, so a callback that throws or kills leaves a
    // consistent tween behind.
    completed = true;
    // A child stays unkilled so that its sequence can rewind it for the next loop.
    if (!parent) killed = true;
    Invoke(onUpdate);
    Invoke(onComplete);
}

void Tween::Finish() {
    if (killed || completed) return;
    // Endless loops end with the current one: 2.4 s into loops of 1 s gives three loops, ending at
    // 3 s plus the delay.
    if (loops < 0) loops = static_cast<int>(CurrentLoop()) + 1;
    SeekTo(TotalSpan());
}

// The begun flag stays set, so a replay reuses the start values already read.
void Tween::Rewind() {
    completed = false;
    position = 0;
}

}  // namespace Engine
