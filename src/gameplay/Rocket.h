#pragma once
// A rocket that lifts off when used and flies along its own up axis, faster or slower with the
// game's time scale. Whoever rides it goes along; a rider that dies is left behind on the map.
#include "engine/Object.h"
#include "gameplay/LevelCurve.h"
#include "gameplay/Usable.h"

namespace Engine {
class MeshRenderer;
}

namespace Classes::Impl::Gameplay {

class Rocket final : public Usable {
    RAILSHOT_TYPE(Rocket, "Classes.Impl.Gameplay.Rocket")

public:
    /// Metres a second along the rocket's up axis.
    float Speed = 4;
    /// A factor of the speed by the global time scale (x: time scale); 1 everywhere without keys.
    LevelCurve SpeedMlpByTimeScale;
    /// Drawn only while the rocket flies (its exhaust).
    Engine::Ref<Engine::MeshRenderer> RocketRenderer;
    /// Active only while the rocket flies (its flame and smoke).
    Engine::Ref<Engine::GameObject> RocketFXRenderer;

    bool IsLaunched() const { return isLaunched; }
    /// The speed factor at this time scale.
    float SpeedFactor(float timeScale) const;

    void Use(Engine::GameObject* user) override;
    void OnUserDead(Engine::GameObject* user) override;
    void Setup(Maps::MapLoadMode loadMode) override;
    void Update() override;
    void Visit(Engine::FieldVisitor& v) override;

private:
    void ShowFlight(bool flying);

    bool isLaunched = false;
};

}  // namespace Classes::Impl::Gameplay
