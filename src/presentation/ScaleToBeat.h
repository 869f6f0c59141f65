#pragma once
// A decorative object that pulses with the level music: while the music plays during a run its
// scale is smoothed toward its own scale grown by a shared beat value (a linear back-and-forth
// from -0.05 to 0.35 every 0.2 s, started once per run), and back to its own scale otherwise.
#include "engine/Component.h"
#include "engine/Math.h"

namespace Classes::Impl::Presentation {

class ScaleToBeat final : public Engine::Component {
    RAILSHOT_TYPE(ScaleToBeat, "Classes.Impl.Presentation.ScaleToBeat")

public:
    float SmoothTime = 0.05f;
    float ValueMlp = 1;

    static constexpr float BeatLow = -0.05f;
    static constexpr float BeatHigh = 0.35f;
    static constexpr float BeatHalfPeriod = 0.2f;

    /// The shared beat value now (BeatLow before the pulse has started).
    static float BeatValue();
    /// The scale it had when it was created, which it pulses around.
    Engine::Vector3 InitialScale() const { return initialScale; }

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

private:
    static void StartPulseIfNeeded();
    /// The beat value while the music plays during a run, else 0.
    static float CurrentValue();

    Engine::Vector3 initialScale{1, 1, 1};
    Engine::Vector3 velocity{0, 0, 0};
};

}  // namespace Classes::Impl::Presentation
