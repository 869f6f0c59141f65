/*
 * Forwards calls on a handle to the tween it refers to, looking that tween up afresh on each call
 * instead of keeping a pointer. Options need only a live tween, building steps need a sequence,
 * and pausing, playing or killing needs a tween outside any sequence; a separate resolver checks
 * each case. When the lookup gives null the call has no effect, and setters still return a copy of
 * the handle so that chains go on.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

Tween* TweenHandle::Resolve() const {
    // The raw pointer cannot tell whether the manager still exists, so life is checked before it
    // is used.
    if (!manager || life.expired()) return nullptr;
    return manager->Find(index, generation);
}

bool TweenHandle::IsValid() const { return Resolve() != nullptr; }

Sequence* TweenHandle::ResolveSequence() const {
    Tween* tween = Resolve();
    // A dead handle is passed over in silence; only a live tween of the wrong kind gets the
    // warning below.
    if (!tween) return nullptr;
    Sequence* sequence = tween->AsSequence();
    if (!sequence) Log::Warning("Tween: only a sequence takes steps; the handle refers to a tween");
    return sequence;
}

Tween* TweenHandle::ResolveControllable(const char* action) const {
    Tween* tween = Resolve();
    // Children are moved by their sequence alone, so controlling one on its own is refused.
    if (tween && tween->Parent()) {
        Log::Warning("Tween: cannot {} a tween inside a sequence; control the sequence", action);
        return nullptr;
    }
    return tween;
}

TweenHandle TweenHandle::SetEase(Ease ease, float overshootOrAmplitude, float period) const {
    if (Tween* tween = Resolve()) tween->SetEase(ease, overshootOrAmplitude, period);
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    Tween* tween = Resolve();
    if (tween && !tween->SetDelay(seconds))
        Log::Warning("Tween: the delay cannot change once a tween has begun or joined a sequence");
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool unscaled) const {
    if (Tween* tween = Resolve()) tween->SetUnscaled(unscaled);
    return *this;
}

TweenHandle TweenHandle::SetTarget(const void* target) const {
    if (Tween* tween = Resolve()) tween->SetTarget(target);
    return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
    Tween* tween = Resolve();
    if (tween && !tween->SetLoops(count, type))
        Log::Warning("Tween: loops cannot change once a tween has begun or joined a sequence");
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    if (Tween* tween = Resolve()) tween->SetOnComplete(std::move(callback));
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const {
    if (Tween* tween = Resolve()) tween->SetOnUpdate(std::move(callback));
    return *this;
}

TweenHandle TweenHandle::Insert(float atTime, const TweenHandle& tween) const {
    Sequence* sequence = ResolveSequence();
    if (!sequence) return *this;
    // The sequence keeps a plain pointer to the child, so a tween of another manager, which may go
    // away sooner, is turned down.
    Tween* child = tween.manager == manager ? tween.Resolve() : nullptr;
    if (!child) {
        Log::Warning("Tween: a sequence takes only live tweens of its own manager");
        return *this;
    }
    // The result can be dropped because a refusal has already been logged.
    sequence->Insert(atTime, *child);
    return *this;
}

TweenHandle TweenHandle::Append(const TweenHandle& tween) const {
    // The current duration is the insertion point: a 2 s sequence gets the child at 2.
    if (Sequence* sequence = ResolveSequence()) Insert(sequence->Duration(), tween);
    return *this;
}

TweenHandle TweenHandle::Join(const TweenHandle& tween) const {
    Sequence* sequence = ResolveSequence();
    Tween* child = sequence && tween.manager == manager ? tween.Resolve() : nullptr;
    if (sequence && !child) Log::Warning("Tween: a sequence takes only live tweens of its own manager");
    if (child) sequence->Join(*child);
    return *this;
}

TweenHandle TweenHandle::AppendInterval(float seconds) const {
    if (Sequence* sequence = ResolveSequence()) sequence->AppendInterval(seconds);
    return *this;
}

TweenHandle TweenHandle::AppendCallback(std::function<void()> callback) const {
    if (Sequence* sequence = ResolveSequence()) sequence->AppendCallback(std::move(callback));
    return *this;
}

TweenHandle TweenHandle::InsertCallback(float atTime, std::function<void()> callback) const {
    // A callback past the end lengthens the sequence: at 5 in one of 3 s it makes the duration 5.
    if (Sequence* sequence = ResolveSequence()) sequence->InsertCallback(atTime, std::move(callback));
    return *this;
}

void TweenHandle::Pause() const {
    if (Tween* tween = ResolveControllable("pause")) tween->SetPaused(true);
}

void TweenHandle::Play() const {
    if (Tween* tween = ResolveControllable("play")) tween->SetPaused(false);
}

void TweenHandle::Kill(bool complete) const {
    // A resolved tween implies a live manager, so the pointer needs no test of its own.
    if (Tween* tween = ResolveControllable("kill")) manager->Stop(*tween, complete);
}

bool TweenHandle::IsPlaying() const {
    const Tween* tween = Resolve();
    if (!tween) return false;
    // Walks out through the enclosing sequences; one paused level is enough for false. A tween
    // still in its delay counts as playing.
    for (; tween; tween = tween->Parent())
        if (tween->IsPaused()) return false;
    return true;
}

float TweenHandle::Elapsed() const {
    const Tween* tween = Resolve();
    return tween ? static_cast<float>(tween->Elapsed()) : 0.0f;
}

float TweenHandle::Duration() const {
    const Tween* tween = Resolve();
    // Leaves out delay and repeats: 0.5 s of delay and two loops of 1 s give 1.
    return tween ? tween->Duration() : 0.0f;
}

}  // namespace Engine
