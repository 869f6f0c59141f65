#pragma once
// A weak reference to a tween or sequence of a TweenManager: slot index plus generation. It tests
// false once the tween has completed or been killed (a tween inside a sequence lives as long as
// the sequence), or once the manager is gone; every call on such a handle does nothing.
// The setters return the handle, so options chain:
//   tweens.To(get, set, 1.0f, 0.3f).SetEase(Ease::OutQuad).SetDelay(0.1f).OnComplete(done);
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {

class TweenManager;

class TweenHandle {
public:
    TweenHandle() = default;

    bool IsValid() const;
    explicit operator bool() const { return IsValid(); }
    bool operator==(const TweenHandle& other) const {
        return manager == other.manager && index == other.index && generation == other.generation;
    }

    // Options.
    TweenHandle SetEase(Ease ease, float overshootOrAmplitude = DefaultOvershoot, float period = 0) const;
    /// Seconds before the tween begins; only before it has begun and outside a sequence.
    TweenHandle SetDelay(float seconds) const;
    /// true: advance on the unscaled clock (ignored inside a sequence).
    TweenHandle SetUpdate(bool unscaled) const;
    /// Any address to kill the tween by (TweenManager::Kill(target)); never dereferenced.
    TweenHandle SetTarget(const void* target) const;
    /// count < 0 loops forever; only before the tween has begun and outside a sequence.
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
    TweenHandle OnComplete(std::function<void()> callback) const;
    /// Runs after every change of the value, the last one included.
    TweenHandle OnUpdate(std::function<void()> callback) const;

    // Building a sequence (this handle must be a sequence that has not begun).
    TweenHandle Append(const TweenHandle& tween) const;
    TweenHandle Join(const TweenHandle& tween) const;
    TweenHandle Insert(float atTime, const TweenHandle& tween) const;
    TweenHandle AppendInterval(float seconds) const;
    TweenHandle AppendCallback(std::function<void()> callback) const;
    TweenHandle InsertCallback(float atTime, std::function<void()> callback) const;

    // Control; a tween inside a sequence is controlled through its sequence only.
    void Pause() const;
    void Play() const;
    /// Stops the tween; complete = true first jumps to the end, running every callback on the way.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }

    bool IsActive() const { return IsValid(); }
    /// Alive and neither it nor an enclosing sequence is paused.
    bool IsPlaying() const;
    /// Seconds played since the delay ended, over all loops.
    float Elapsed() const;
    /// One loop, in seconds (a sequence: its whole timeline).
    float Duration() const;

private:
    friend class TweenManager;
    TweenHandle(TweenManager* owner, std::weak_ptr<const void> ownerLife, uint32_t slot, uint32_t gen)
        : manager(owner), life(std::move(ownerLife)), index(slot), generation(gen) {}

    Tween* Resolve() const;
    /// The sequence this handle refers to, warning when it is something else.
    Sequence* ResolveSequence() const;
    Tween* ResolveControllable(const char* action) const;

    TweenManager* manager = nullptr;
    std::weak_ptr<const void> life;
    uint32_t index = 0;
    uint32_t generation = 0;
};

}  // namespace Engine
