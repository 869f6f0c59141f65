#pragma once
// The game's closing scene: a blink covers the view, the level's props and the player's weapon
// go, the closing camera takes the view, its animation plays and the planet blows up.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "gameplay/Usable.h"
#include "ui/UIBlinker.h"

namespace Engine {
class Animator;
class VirtualCamera;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class Final final : public Usable {
    RAILSHOT_TYPE(Final, "Classes.Impl.Gameplay.Final")

public:
    /// The planet explosion: activated, and its particle systems played.
    Engine::Ref<Engine::GameObject> PlanetExplosion;
    Engine::Ref<Engine::VirtualCamera> VCamera;
    /// The animation of the closing scene and the state it plays.
    Engine::Ref<Engine::Animator> Timeline;
    std::string TimelineState = "Final";
    UI::UIBlinker::BlinkInfo StartBlink;
    std::vector<Engine::Ref<Engine::GameObject>> ToDisable;

    bool IsPlaying() const { return isPlaying; }

    void Use(Engine::GameObject* user) override;
    void Setup(Maps::MapLoadMode loadMode) override;
    void Visit(Engine::FieldVisitor& v) override;

private:
    void PlayScene();

    bool isPlaying = false;
};

}  // namespace Classes::Impl::Gameplay
