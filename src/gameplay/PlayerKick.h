#pragma once
// The player's kicking leg: shows the leg and plays its kick; at the impact frame it plays the
// feedbacks and resolves the kick (the door in reach, or the door the run's baked motion names,
// else the kick receivers around the foot); at the end it hides the leg.
#include <optional>

#include "engine/Component.h"
#include "gameplay/DoorBakedMotion.h"
#include "gameplay/IKick.h"

namespace Engine {
class Animator;
class FeedbackPlayer;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class Player;

class PlayerKick final : public Engine::Component, public IKick {
    RAILSHOT_TYPE(PlayerKick, "Classes.Impl.Gameplay.PlayerKick")

public:
    static constexpr const char* KickState = "Kick";

    /// Reach of the kick around the foot, in units.
    float Radius = 1.5f;
    /// The leg shown during a kick; hidden outside kicks.
    Engine::Ref<Engine::GameObject> Leg;
    /// Played at the impact frame; may be absent.
    Engine::Ref<Engine::FeedbackPlayer> Feedbacks;

    /// Kicks now; `motion` (may be null) is the run's baked motion of the door to open.
    void DoKick(const DoorBakedMotion* motion);
    /// The impact frame of the kick animation.
    void OnKickHit();
    /// The end of the kick animation.
    void OnKickCompleted();
    bool IsKicking() const { return kicking; }
    /// The player above the leg, or null.
    Player* KickPlayer() const;

    Engine::Vector3 KickBodyPosition() const override;
    /// The left-foot bone of the leg's animator; null when its rig has none.
    Engine::Transform* KickFeet() const override;
    float KickRadius() const override { return Radius; }
    const DoorBakedMotion* KickDoorBakedMotion() const override {
        return prevDoorBakedMotion ? &*prevDoorBakedMotion : nullptr;
    }

    void Visit(Engine::FieldVisitor& v) override;
    bool InvokeMethod(std::string_view method) override;

private:
    Engine::Animator* LegAnimator() const;

    // A copy: the run it came from may be switched during the kick.
    std::optional<DoorBakedMotion> prevDoorBakedMotion;
    bool kicking = false;
};

}  // namespace Classes::Impl::Gameplay
