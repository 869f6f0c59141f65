#pragma once
// The player's kicking leg: plays the kick, and at the impact frame opens the door in reach
// (or the door a recorded kick names). Kick receivers around the foot and the feedbacks extend
// this class.
#include "engine/Component.h"

namespace Classes::Impl::Gameplay {

struct DoorBakedMotion;
class Door;

class PlayerKick final : public Engine::Component {
    RAILSHOT_TYPE(PlayerKick, "Classes.Impl.Gameplay.PlayerKick")

public:
    static constexpr const char* KickState = "Kick";

    /// Reach of the kick around the player, in units.
    float Radius = 1.5f;
    /// The leg shown during a kick; hidden outside kicks.
    Engine::Ref<Engine::GameObject> Leg;

    /// Kicks now; `motion` (may be null) is the run's baked motion of the door to open.
    void DoKick(const DoorBakedMotion* motion);
    /// The impact frame of the kick animation.
    void OnKickHit();
    /// The end of the kick animation.
    void OnKickCompleted();
    /// The door this kick opens: the door the motion names during playback, else the nearest
    /// closed door in reach; null when none.
    Door* FindKickDoor() const;
    bool IsKicking() const { return kicking; }

    void Visit(Engine::FieldVisitor& v) override {
        v("Radius", Radius);
        v("Leg", Leg);
    }
    bool InvokeMethod(std::string_view method) override;

private:
    const DoorBakedMotion* prevDoorBakedMotion = nullptr;  // inside the played run
    bool kicking = false;
};

}  // namespace Classes::Impl::Gameplay
