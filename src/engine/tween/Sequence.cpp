/*
 * Plays tweens and callbacks placed on one timeline. Each added child or callback becomes an entry
 * that can stretch the duration; once the timeline begins, no more are taken and Begin sorts an
 * index of them by start. Render then moves a cursor: going forward seeks children and fires
 * callbacks, while backward and silent moves only show values. The loop and cursor members keep
 * where the last call stopped, so the next one catches up from there.
 */
#include "engine/tween/Sequence.h"

#include "engine/Log.h"

#include <algorithm>

namespace Engine {

bool Sequence::CanGrow() const {
    if (HasBegun() || Parent() || IsKilled()) {
        Log::Warning("Tween: a sequence that has begun or sits in another sequence cannot take more steps");
        return false;
    }
    return true;
}

void Sequence::Place(Entry entry) {
    lastStart = entry.start;
    SetDuration(std::max(Duration(), static_cast<float>(entry.start + entry.span)));
    entries.push_back(std::move(entry));
}

bool Sequence::Insert(float at, Tween& child) {
    if (!CanGrow()) return false;
    if (&child == this || child.HasBegun() || child.Parent() || child.IsKilled()) {
        Log::Warning("Tween: only a live tween that has not begun and sits in no sequence can join a sequence");
        return false;
    }
    if (child.Loops() < 0) {
        Log::Warning("Tween: a tween that loops forever cannot join a sequence");
        return false;
    }
    // The span is read once and includes delay and loops (0.5 s of delay and two loops of 1 s give
    // 2.5). AttachTo then makes the child refuse new delays and loops, so the stored span stays
    // right.
    Place({&child, {}, std::max(at, 0.0f), child.TotalSpan(), false});
    child.AttachTo(this);
    return true;
}

bool Sequence::AppendInterval(float seconds) {
    if (!CanGrow()) return false;
    lastStart = Duration();
    SetDuration(Duration() + std::max(seconds, 0.0f));
    return true;
}

bool Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (!CanGrow()) return false;
    Place({nullptr, std::move(callback), std::max(at, 0.0f), 0, false});
    return true;
}

void Sequence::Kill() {
    Tween::Kill();
    ForEachChild([](Tween& child) { child.Kill(); });
}

void Sequence::Rewind() {
    Tween::Rewind();
    loop = 0;
    cursor = 0;
    for (Entry& entry : entries) {
        entry.fired = false;
        if (entry.tween) entry.tween->Rewind();
    }
}

double Sequence::LoopEnd(long index) const {
    bool backward = Looping() == LoopType::Yoyo && index % 2 == 1;
    return backward ? 0.0 : Duration();
}

void Sequence::Render(long loopIndex, double time) {
    const double length = Duration();
    // An ease bends the whole timeline. Back and Elastic leave [0, 1], so the clamp keeps the
    // cursor on the timeline.
    double mapped = GetEase() == Ease::Linear || length <= 0
                        ? time
                        : std::clamp(length * EasedProgress(time), 0.0, length);
    if (IsSilent()) {
        loop = loopIndex;
        cursor = mapped;
        ShowSilently(mapped);
        return;
    }
    // Finishes each loop the update jumped over, so its callbacks still fire: with restarting
    // loops of 1 s, going from loop 0 to 0.3 s in loop 2 drives to 1, 1 and then 0.3.
    while (loop < loopIndex) {
        DriveTo(LoopEnd(loop));
        if (IsKilled()) return;
        NextLoop();
    }
    DriveTo(mapped);
}

void Sequence::NextLoop() {
    ++loop;
    for (Entry& entry : entries) {
        entry.fired = false;
        if (entry.tween) entry.tween->Rewind();
    }
    // A yoyo loop turns round where the last one ended, so only a restart moves the cursor back to
    // 0.
    if (Looping() == LoopType::Restart) {
        cursor = 0;
        ShowSilently(0);
    }
}

void Sequence::Begin() {
    order.resize(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return entries[a].start < entries[b].start; });
}

void Sequence::DriveTo(double time) {
    bool backwardLoop = Looping() == LoopType::Yoyo && loop % 2 == 1;
    if (backwardLoop || time < cursor) {
        // Backwards (a yoyo loop, or an ease that turns back): shown, nothing fires.
        cursor = time;
        ShowSilently(time);
        return;
    }
    DriveForward(time);
}

// Visits every start and end of a child between the cursor and `to` in time order, so callbacks
// and completions run in the order they happen even when one update jumps over several.
void Sequence::DriveForward(double to) {
    double at = cursor;
    for (;;) {
        double next = to;
        for (const Entry& entry : entries) {
            double end = entry.start + entry.span;
            if (entry.start > at && entry.start < next) next = entry.start;
            if (end > at && end < next) next = end;
        }
        cursor = next;
        ReachTime(next);
        if (IsKilled() || next >= to) return;
        at = next;
    }
}

void Sequence::ReachTime(double time) {
    // The duration is a float while starts and spans are doubles, so an entry may end a rounding
    // error past it. At the end every entry therefore counts as reached and finished.
    const bool atEnd = time >= Duration();
    for (size_t index : order) {
        Entry& entry = entries[index];
        if (time < entry.start && !atEnd) continue;
        if (entry.tween) {
            if (entry.tween->IsCompleted()) continue;
            bool finished = atEnd || time >= entry.start + entry.span;
            entry.tween->SeekTo(finished ? entry.span : time - entry.start);
        } else if (!entry.fired) {
            // Set before the call, so a callback that throws is not run again in this loop.
            entry.fired = true;
            if (entry.callback) entry.callback();
        }
        if (IsKilled()) return;
    }
}

// Children after `time` first (latest first), then those already over, then those running, so
// where several animate one value the one closest to `time` is shown last.
void Sequence::ShowSilently(double time) {
    // With tweens of one value at 0-1 s and 1-2 s, time 0.5 first puts the second at its start,
    // then the first at its middle, which stays visible. Children that have not begun ignore a
    // silent seek.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->tween && time < it->start) it->tween->SeekTo(0, true);
    for (Entry& entry : entries)
        if (entry.tween && time >= entry.start + entry.span) entry.tween->SeekTo(entry.span, true);
    for (Entry& entry : entries)
        if (entry.tween && time >= entry.start && time < entry.start + entry.span)
            entry.tween->SeekTo(time - entry.start, true);
}

}  // namespace Engine
