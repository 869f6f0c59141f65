#pragma once
// A door between rooms. A kick swings its hinge open and announces the kick. Pushed leaves,
// baked motions and the enemies a door strikes extend this class.
#include "gameplay/maps/MapObject.h"

namespace Classes::Impl::Gameplay {

class Player;

class Door : public Maps::MapObject {
    RAILSHOT_TYPE(Door, "Classes.Impl.Gameplay.Door")

public:
    /// The child that turns when the door opens.
    static constexpr const char* HingeName = "Hinge";

    /// Kicking it finishes the level.
    bool IsFinalDoor = false;
    /// Yaw of the opened hinge, degrees.
    float OpenAngle = -100;
    /// Seconds the swing takes (game clock).
    float OpenTime = 0.35f;

    /// Opens the door (once until the map is set up again) and raises DoorKicked.
    void OnKickHit(Player* kicker);
    bool IsKicked() const { return kicked; }

    void Setup(Maps::MapLoadMode loadMode) override;
    void OnDestroy() override;
    void Visit(Engine::FieldVisitor& v) override {
        MapObject::Visit(v);
        v("IsFinalDoor", IsFinalDoor);
        v("OpenAngle", OpenAngle);
        v("OpenTime", OpenTime);
    }

private:
    bool kicked = false;
};

}  // namespace Classes::Impl::Gameplay
