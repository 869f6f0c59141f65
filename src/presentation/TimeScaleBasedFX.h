#pragma once
// Keeps an effect in step with the global time scale: the particle systems below it and its
// blood effect run at real-time pace through slow motion, and its sound drops in pitch with
// the time scale. CorrectionCurve (over the time scale) bends both factors.
#include <vector>

#include "engine/Component.h"
#include "gameplay/LevelCurve.h"

namespace Engine {
class AudioSource;
class ParticleSystem;
}  // namespace Engine

namespace Classes::Impl::Presentation {

class BloodEffect;

class TimeScaleBasedFX final : public Engine::Component {
    RAILSHOT_TYPE(TimeScaleBasedFX, "Classes.Impl.Presentation.TimeScaleBasedFX")

public:
    float TimeScale = 1;
    /// Factor by global time scale; 1 everywhere unless authored.
    Gameplay::LevelCurve CorrectionCurve{{{0.0f, 1.0f}, {1.0f, 1.0f}}};

    /// Speed of the particles and the blood at global time scale `s` (s > 0).
    float SpeedAt(float s) const;
    /// Pitch of the sound at global time scale `s`.
    float PitchAt(float s) const;

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

private:
    void Apply();

    std::vector<Engine::ParticleSystem*> particleSystems;
    BloodEffect* blood = nullptr;
    Engine::AudioSource* sound = nullptr;
};

}  // namespace Classes::Impl::Presentation
