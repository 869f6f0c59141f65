/*
 * Keeps each tween in a reusable slot and steps the top-level ones through a list of raw pointers.
 * The creating calls build a tween, Add stores it, and the returned handle names it by slot index
 * and generation, which Find checks. Killing only marks a tween; its memory goes in Collect, which
 * runs when the outermost BusyScope ends, so pointers held by a running loop stay valid while
 * callbacks add or kill tweens. Code that runs callbacks while holding such pointers must open a
 * BusyScope first.
 */
#include "engine/tween/TweenManager.h"

#include "engine/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ValueTween.h"

#include <algorithm>

namespace Engine {

// Marks the manager busy while user code may run; freeing waits until the outermost scope ends.
class TweenManager::BusyScope {
public:
    explicit BusyScope(TweenManager& owner) : manager(owner) { ++manager.busy; }
    ~BusyScope() {
        // Inner scopes only lower the count: a Stop called by an outermost Kill goes from 2 to 1
        // and frees nothing, so Kill's list of matches stays usable.
        if (--manager.busy == 0) manager.Collect();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TweenManager& manager;
};

namespace {

template <typename T>
std::unique_ptr<Tween> MakeTo(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    // Calling an empty std::function throws, so it is refused here rather than in the middle of an
    // update; Add turns the null into an empty handle.
    if (!getter || !setter) {
        Log::Error("Tween: a tween needs both a getter and a setter");
        return nullptr;
    }
    return std::make_unique<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
}

template <typename T>
std::unique_ptr<Tween> MakeFromTo(std::function<void(T)> setter, T start, T end, float duration) {
    if (!setter) {
        Log::Error("Tween: a tween needs a setter");
        return nullptr;
    }
    return std::make_unique<ValueTween<T>>(std::move(setter), start, end, duration);
}

}  // namespace

// Defaulted here because Tween is incomplete in the header, and destroying the slots' unique_ptrs
// needs the full type.
TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenHandle TweenManager::Add(std::unique_ptr<Tween> tween) {
    if (!tween) return {};
    // Applied at creation, so a later SetDefaultEase leaves existing tweens alone; sequences keep
    // their own ease.
    if (!tween->AsSequence()) tween->SetEase(defaultEase, DefaultOvershoot, 0);
    uint32_t index;
    if (freeSlots.empty()) {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    } else {
        // A reused slot keeps the generation Detach raised, so handles to its previous tween no
        // longer match.
        index = freeSlots.back();
        freeSlots.pop_back();
    }
    tween->SetSlot(index);
    roots.push_back(tween.get());
    slots[index].tween = std::move(tween);
    return TweenHandle(this, life, index, slots[index].generation);
}

Tween* TweenManager::Find(uint32_t index, uint32_t generation) const {
    if (index >= slots.size()) return nullptr;
    const Slot& slot = slots[index];
    // A killed tween counts as gone for handles at once, although its memory waits for Collect.
    if (slot.generation != generation || !slot.tween || slot.tween->IsKilled()) return nullptr;
    return slot.tween.get();
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    if (updating) {
        Log::Error("Tween: Update was called from a tween callback; ignored");
        return;
    }
    updating = true;
    // Declared before the scope and so destroyed after it: the flag is still set while Collect
    // frees tweens, and an Update called as their captures die is refused too.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{updating};
    BusyScope scope(*this);
    const double scaled = std::max(scaledDelta, 0.0f);
    const double unscaled = std::max(unscaledDelta, 0.0f);
    // Tweens added by callbacks land past `count` and wait for the next update.
    const size_t count = roots.size();
    for (size_t i = 0; i < count; ++i) {
        // Read by index each time, since a callback that adds a tween may move the storage of
        // roots. Nothing is erased while the scope is open, so `count` stays in range.
        Tween* tween = roots[i];
        if (tween->IsKilled() || tween->Parent() || tween->IsPaused()) continue;
        tween->Advance(tween->IsUnscaled() ? unscaled : scaled);
    }
}

// The overloads differ only in the value type, which MakeTo deduces. The getter is not called
// here.
TweenHandle TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                             float duration) {
    return Add(MakeTo(std::move(getter), std::move(setter), end, duration));
}
TweenHandle TweenManager::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                             float duration) {
    return Add(MakeTo(std::move(getter), std::move(setter), end, duration));
}
TweenHandle TweenManager::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                             float duration) {
    return Add(MakeTo(std::move(getter), std::move(setter), end, duration));
}
TweenHandle TweenManager::To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 end,
                             float duration) {
    return Add(MakeTo(std::move(getter), std::move(setter), end, duration));
}
TweenHandle TweenManager::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                             float duration) {
    return Add(MakeTo(std::move(getter), std::move(setter), end, duration));
}
TweenHandle TweenManager::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                             Quaternion end, float duration) {
    return Add(MakeTo(std::move(getter), std::move(setter), end, duration));
}

// With no getter stored, the tween keeps the start value given here.
TweenHandle TweenManager::FromTo(std::function<void(float)> setter, float start, float end, float duration) {
    return Add(MakeFromTo(std::move(setter), start, end, duration));
}
TweenHandle TweenManager::FromTo(std::function<void(Vector2)> setter, Vector2 start, Vector2 end, float duration) {
    return Add(MakeFromTo(std::move(setter), start, end, duration));
}
TweenHandle TweenManager::FromTo(std::function<void(Vector3)> setter, Vector3 start, Vector3 end, float duration) {
    return Add(MakeFromTo(std::move(setter), start, end, duration));
}
TweenHandle TweenManager::FromTo(std::function<void(Vector4)> setter, Vector4 start, Vector4 end, float duration) {
    return Add(MakeFromTo(std::move(setter), start, end, duration));
}
TweenHandle TweenManager::FromTo(std::function<void(Color)> setter, Color start, Color end, float duration) {
    return Add(MakeFromTo(std::move(setter), start, end, duration));
}
TweenHandle TweenManager::FromTo(std::function<void(Quaternion)> setter, Quaternion start, Quaternion end,
                                 float duration) {
    return Add(MakeFromTo(std::move(setter), start, end, duration));
}

// Qualified because inside the class the plain name means this method.
TweenHandle TweenManager::Sequence() { return Add(std::make_unique<Engine::Sequence>()); }

void TweenManager::Stop(Tween& tween, bool complete) {
    BusyScope scope(*this);
    // Killed even when a callback on the way to the end throws.
    struct KillOnExit {
        Tween& tween;
        ~KillOnExit() { tween.Kill(); }
    } kill{tween};
    // On exit `kill` is destroyed before `scope`, so the tween is already marked when Collect
    // looks for it. The caller must not assume the reference is valid after Stop unless it holds a
    // scope itself.
    if (complete) tween.Finish();
}

int TweenManager::Kill(const void* target, bool complete) {
    BusyScope scope(*this);
    // Gathered first because Stop may run callbacks that add to roots, which would break a loop
    // over it. Tweens those callbacks create for the same target are neither killed nor counted.
    std::vector<Tween*> matches;
    for (Tween* tween : roots)
        if (!tween->IsKilled() && !tween->Parent() && tween->Target() == target) matches.push_back(tween);
    int count = 0;
    for (Tween* tween : matches) {
        // An earlier match's callbacks may have killed this one already.
        if (tween->IsKilled()) continue;
        Stop(*tween, complete);
        // Counts only what this call stopped: with three matches, if the first one's callback
        // kills the second, the result is 2.
        ++count;
    }
    return count;
}

void TweenManager::KillAll() {
    BusyScope scope(*this);
    for (Tween* tween : roots)
        if (!tween->Parent()) tween->Kill();
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(roots.begin(), roots.end(), [](const Tween* tween) {
        return !tween->IsKilled() && !tween->Parent();
    }));
}

// Frees children before their sequence and raises each slot's generation: a handle to slot 3,
// generation 1, fails in Find once the slot holds 2. Generation 0 is skipped on wrap-around. The
// tween stays readable after the move because `dead` now owns it.
void TweenManager::Detach(Tween& tween, std::vector<std::unique_ptr<Tween>>& dead) {
    if (Engine::Sequence* sequence = tween.AsSequence())
        sequence->ForEachChild([&](Tween& child) { Detach(child, dead); });
    Slot& slot = slots[tween.Slot()];
    dead.push_back(std::move(slot.tween));
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots.push_back(tween.Slot());
}

void TweenManager::Collect() {
    std::vector<std::unique_ptr<Tween>> dead;
    // Tweens inside a sequence are freed through it, so they leave roots first; otherwise a killed
    // child could be detached twice and its slot listed as free twice.
    std::erase_if(roots, [](const Tween* tween) { return tween->Parent() != nullptr; });
    std::erase_if(roots, [&](Tween* tween) {
        if (!tween->IsKilled()) return false;
        Detach(*tween, dead);
        return true;
    });
    // `dead` is destroyed last: a callback's captures may use the manager as they go, and they
    // find its lists consistent.
}

}  // namespace Engine
