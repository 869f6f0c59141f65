#pragma once
// The colours of headshot damage numbers: one after another along a gradient, from its start
// again with every slow-motion phase, so a run of headshots in one phase warms up.
#include <vector>

#include "core/SingletonBehaviour.h"
#include "engine/Math.h"

namespace Classes::Impl::Presentation {

class HeadshotIndicatorColors final : public Core::SingletonBehaviour<HeadshotIndicatorColors> {
    RAILSHOT_TYPE(HeadshotIndicatorColors, "Classes.Impl.Presentation.HeadshotIndicatorColors")

public:
    /// The gradient's keys, evenly spaced from 0 to 1.
    std::vector<Engine::Color> Colors;
    int MaxColors = 5;

    /// The gradient at the current step, then one step on (at most MaxColors).
    Engine::Color NextColor();
    /// The gradient at `t` in 0..1 (white without keys).
    Engine::Color Evaluate(float t) const;
    int CurrentColor() const { return currentColor; }

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void Restart() { currentColor = 0; }

    int currentColor = 0;
};

}  // namespace Classes::Impl::Presentation
