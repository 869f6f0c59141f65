/*
 * Drives one shared beat value with an endless tween and lets each component scale its object by
 * it. Awake starts the pulse if none is playing and records the object's scale; Update then damps
 * the current scale toward a target built from that record. The pulse runs on whatever the music
 * does, and CurrentValue only decides whether it counts.
 */
#include "presentation/ScaleToBeat.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/PerRuntime.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/Game.h"
#include "presentation/Sfx.h"

namespace Classes::Impl::Presentation {
namespace {

// One endless pulse per runtime; a new runtime (a restart, a test) starts its own.
struct Pulse {
    float value = ScaleToBeat::BeatLow;
    Engine::TweenHandle tween;
};
constinit const Engine::PerRuntime<Pulse> pulse{};

}  // namespace

float ScaleToBeat::BeatValue() { return pulse.Get().value; }

void ScaleToBeat::Visit(Engine::FieldVisitor& v) {
    v("SmoothTime", SmoothTime);
    v("ValueMlp", ValueMlp);
}

void ScaleToBeat::StartPulseIfNeeded() {
    Pulse& beat = pulse.Get();
    // Objects created later join the running pulse, so they all swing in phase.
    if (beat.tween.IsPlaying()) return;
    beat.value = BeatLow;
    beat.tween = Engine::Runtime::Current()
                     .Tweens()
                     .FromTo([](float value) { pulse.Get().value = value; }, BeatLow, BeatHigh, BeatHalfPeriod)
                     .SetEase(Engine::Ease::Linear)
                     .SetUpdate(true)
                     .SetLoops(-1, Engine::LoopType::Yoyo);
}

float ScaleToBeat::CurrentValue() {
    const Sfx* sfx = Sfx::IsExist() ? Sfx::Instance() : nullptr;
    const Engine::AudioSource* music = sfx ? sfx->MusicSource.Get() : nullptr;
    const bool playing = Gameplay::Game::IsExist() && Gameplay::Game::Instance()->State() == Gameplay::GameState::Playing;
    return music && music->isPlaying() && playing ? pulse.Get().value : 0.0f;
}

void ScaleToBeat::Awake() {
    StartPulseIfNeeded();
    initialScale = transform().localScale();
}

void ScaleToBeat::Update() {
    // With ValueMlp 1 the target swings from 0.95 to 1.35 times the initial scale; a beat value of
    // 0 gives the initial scale itself.
    const Engine::Vector3 target = initialScale * (1 + CurrentValue() * ValueMlp);
    transform().SetLocalScale(Engine::Mathf::SmoothDamp(transform().localScale(), target, velocity, SmoothTime,
                                                        Engine::Time::deltaTime()));
}

}  // namespace Classes::Impl::Presentation
