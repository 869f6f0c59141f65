#pragma once
// Owns and advances every tween and sequence of one world. Tweens created during Update begin
// advancing at the next Update; callbacks may create and kill tweens freely (finished tweens are
// freed between updates, never under a running callback).
#include "engine/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Tween;

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Advances every playing top-level tween by its own clock: scaledDelta by default,
    /// unscaledDelta after SetUpdate(true). Negative deltas count as zero. A call from inside a
    /// tween callback is refused with an error.
    void Update(float scaledDelta, float unscaledDelta);

    // Tweens from the getter's value (read when the delay ends) to `end`.
    TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
    TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
    TweenHandle To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 end, float duration);
    TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
    /// Rotations follow the shorter arc (slerp).
    TweenHandle To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
                   float duration);

    // Tweens between two given values.
    TweenHandle FromTo(std::function<void(float)> setter, float start, float end, float duration);
    TweenHandle FromTo(std::function<void(Vector2)> setter, Vector2 start, Vector2 end, float duration);
    TweenHandle FromTo(std::function<void(Vector3)> setter, Vector3 start, Vector3 end, float duration);
    TweenHandle FromTo(std::function<void(Vector4)> setter, Vector4 start, Vector4 end, float duration);
    TweenHandle FromTo(std::function<void(Color)> setter, Color start, Color end, float duration);
    TweenHandle FromTo(std::function<void(Quaternion)> setter, Quaternion start, Quaternion end, float duration);

    /// An empty sequence (linear ease); fill it with the handle's Append, Join, Insert and callbacks.
    TweenHandle Sequence();

    /// Kills every top-level tween and sequence whose target is `target`; returns how many.
    int Kill(const void* target, bool complete = false);
    /// Kills everything without callbacks.
    void KillAll();
    /// Live top-level tweens and sequences (tweens inside a sequence are not counted).
    int ActiveCount() const;

    /// The ease of new value tweens; OutQuad unless changed.
    void SetDefaultEase(Ease ease) { defaultEase = ease; }
    Ease DefaultEase() const { return defaultEase; }

private:
    friend class TweenHandle;
    struct Slot {
        std::unique_ptr<Tween> tween;
        uint32_t generation = 1;
    };
    class BusyScope;

    TweenHandle Add(std::unique_ptr<Tween> tween);
    Tween* Find(uint32_t index, uint32_t generation) const;
    void Stop(Tween& tween, bool complete);
    void Collect();
    void Detach(Tween& tween, std::vector<std::unique_ptr<Tween>>& dead);

    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<Tween*> roots;   // top-level tweens in creation order; pruned by Collect
    int busy = 0;
    bool updating = false;
    Ease defaultEase = Ease::OutQuad;
    std::shared_ptr<int> life = std::make_shared<int>(0);   // expires with the manager for handles
};

}  // namespace Engine
