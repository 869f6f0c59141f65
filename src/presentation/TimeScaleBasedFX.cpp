/*
 * Sets particle speed, blood speed and sound pitch from the global time scale, once in Awake and
 * again each frame. Awake caches raw pointers to what it finds below the object, so effects added
 * later are not driven.
 */
#include "presentation/TimeScaleBasedFX.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "presentation/BloodEffect.h"

namespace Classes::Impl::Presentation {

void TimeScaleBasedFX::Visit(Engine::FieldVisitor& v) {
    v("TimeScale", TimeScale);
    v("CorrectionCurve", CorrectionCurve);
}

// At s = 0.25 with TimeScale and curve at 1 the speed is 4, and 0.25 * 4 cancels the slow motion;
// PitchAt gives 0.25 there.
float TimeScaleBasedFX::SpeedAt(float s) const { return (1.0f / s) * TimeScale * CorrectionCurve.Evaluate(s); }

float TimeScaleBasedFX::PitchAt(float s) const { return s * TimeScale * CorrectionCurve.Evaluate(s); }

void TimeScaleBasedFX::Awake() {
    particleSystems.clear();
    gameObject().GetComponentsInChildren(particleSystems, true);
    blood = gameObject().GetComponentInChildren<BloodEffect>(true);
    sound = gameObject().GetComponentInChildren<Engine::AudioSource>(true);
    Apply();
}

void TimeScaleBasedFX::Update() { Apply(); }

void TimeScaleBasedFX::Apply() {
    const float s = Engine::Time::timeScale();
    // A stopped clock (the cutscene's quick-time event) has no real-time pace to keep: the
    // speeds stay as they were.
    if (s <= 0) return;
    const float speed = SpeedAt(s);
    for (Engine::ParticleSystem* p : particleSystems) p->SimulationSpeed = speed;
    if (blood) blood->SetTimeScale(speed);
    if (sound) sound->Pitch = PitchAt(s);
}

}  // namespace Classes::Impl::Presentation
