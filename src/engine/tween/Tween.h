#pragma once
// The timeline shared by value tweens and sequences: delay, loops, easing, callbacks and the
// position that a manager (or an enclosing sequence) moves forward. Users reach it through
// TweenHandle; TweenManager owns it.
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace Engine {

class Sequence;

enum class LoopType { Restart, Yoyo };

class Tween {
public:
    explicit Tween(float duration);
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings. Delay and loops shape the timeline: refused (false) once the tween has begun or
    // sits in a sequence.
    void SetEase(Ease value, float overshootOrAmplitude, float periodValue);
    bool SetDelay(float seconds);
    /// count < 0 loops forever; 0 is taken as 1.
    bool SetLoops(int count, LoopType type);
    void SetUnscaled(bool value) { unscaled = value; }
    void SetTarget(const void* value) { target = value; }
    void SetOnComplete(std::function<void()> callback) { onComplete = std::move(callback); }
    void SetOnUpdate(std::function<void()> callback) { onUpdate = std::move(callback); }
    void SetPaused(bool value) { paused = value; }

    Ease GetEase() const { return ease; }
    float Delay() const { return delay; }
    /// One loop, in seconds.
    float Duration() const { return duration; }
    int Loops() const { return loops; }
    bool IsUnscaled() const { return unscaled; }
    const void* Target() const { return target; }
    bool IsPaused() const { return paused; }
    /// Seconds played since the delay ended, over all loops.
    double Elapsed() const;
    /// Delay plus every loop; infinite for endless loops.
    double TotalSpan() const;

    bool HasBegun() const { return begun; }
    bool IsCompleted() const { return completed; }
    bool IsKilled() const { return killed; }
    Sequence* Parent() const { return parent; }
    uint32_t Slot() const { return slot; }
    virtual Sequence* AsSequence() { return nullptr; }

    /// Moves the timeline forward by dt seconds.
    void Advance(double dt) { SeekTo(position + dt); }
    /// Places the timeline at `time` seconds from its creation (delay included). Reaching the
    /// delay's end reads the start values; reaching the end applies the end values and runs
    /// OnComplete once. A silent seek only shows the state (an enclosing sequence running
    /// backwards) and neither begins, completes nor calls back.
    void SeekTo(double time, bool silent = false);
    /// Jumps to the end (of the current loop for endless loops) with every callback on the way.
    void Finish();
    /// Stops the tween for good; sequences stop their children too. Runs no callback.
    virtual void Kill() { killed = true; }
    /// Lets an enclosing sequence play this tween again in its next loop.
    virtual void Rewind();

    void AttachTo(Sequence* owner) { parent = owner; }
    void SetSlot(uint32_t index) { slot = index; }

protected:
    /// Reads start values; runs once when the delay ends.
    virtual void Begin() {}
    /// Shows the state at `time` seconds into one loop (already mirrored for a backward yoyo loop).
    virtual void Render(long loop, double time) = 0;
    /// Eased progress of a loop position, from the tween's own ease settings.
    float EasedProgress(double time) const;
    void SetDuration(float seconds) { duration = seconds; }
    long CurrentLoop() const;
    LoopType Looping() const { return loopType; }
    /// True while a silent seek shows the state.
    bool IsSilent() const { return silentRender; }

private:
    void CompleteTimeline();
    void ShowAt(double elapsed);
    double Mirrored(long loop, double timeInLoop) const;

    Ease ease = Ease::Linear;
    float overshoot = DefaultOvershoot;
    float period = 0;
    float delay = 0;
    float duration = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool paused = false;
    const void* target = nullptr;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    double position = 0;
    bool begun = false;
    bool completed = false;
    bool killed = false;
    bool silentRender = false;
    Sequence* parent = nullptr;
    uint32_t slot = 0;
};

}  // namespace Engine
