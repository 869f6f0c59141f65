#pragma once
// A tween made of other tweens and callbacks placed on one timeline. It owns the timing of its
// children: they start when the timeline reaches them (reading their start values then), and
// their own clocks and pause states are ignored.
#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace Engine {

class Sequence final : public Tween {
public:
    Sequence() : Tween(0) {}

    Sequence* AsSequence() override { return this; }

    // Building, only before the sequence begins. A child must not have begun, must not be in a
    // sequence already and must not loop forever; a refused child stays where it was and a
    // warning is logged.
    /// Places the child at `at` seconds from the start of the sequence.
    bool Insert(float at, Tween& child);
    /// Places the child at the current end of the sequence.
    bool Append(Tween& child) { return Insert(Duration(), child); }
    /// Places the child where the last added tween, interval or callback starts.
    bool Join(Tween& child) { return Insert(lastStart, child); }
    bool AppendInterval(float seconds);
    bool AppendCallback(std::function<void()> callback) { return InsertCallback(Duration(), std::move(callback)); }
    bool InsertCallback(float at, std::function<void()> callback);

    template <typename F>
    void ForEachChild(F&& visit) const {
        for (const Entry& entry : entries)
            if (entry.tween) visit(*entry.tween);
    }

    void Kill() override;
    void Rewind() override;

protected:
    void Begin() override;
    void Render(long loop, double time) override;

private:
    struct Entry {
        Tween* tween = nullptr;           // null for a callback
        std::function<void()> callback;
        double start = 0;
        double span = 0;
        bool fired = false;
    };

    bool CanGrow() const;
    void Place(Entry entry);
    void DriveTo(double time);
    void DriveForward(double to);
    void ReachTime(double time);
    void ShowSilently(double time);
    void NextLoop();
    double LoopEnd(long loop) const;

    std::vector<Entry> entries;
    std::vector<size_t> order;   // entries by start time (insertion order among equals), fixed at Begin
    double lastStart = 0;
    long loop = 0;
    double cursor = 0;   // where the children were last brought, in seconds of one loop
};

}  // namespace Engine
