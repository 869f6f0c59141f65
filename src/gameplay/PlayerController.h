#pragma once
// The base of the two controllers that drive the player: the playback of a recorded run and
// the live recording controller. The player asks the active one for its frame and events.
#include <span>

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Math.h"
#include "gameplay/RecordEvent.h"
#include "gameplay/RecordFrame.h"
#include "gameplay/maps/MapLoadMode.h"

namespace Classes::Impl::Gameplay {

enum class PlayerControllerType { Realtime = 0, Playback = 1 };

class Player;

class PlayerController : public Engine::Component {
public:
    virtual PlayerControllerType Type() const = 0;
    virtual void UpdateRotation(Engine::Quaternion& /*rotation*/, float /*deltaTime*/, RecordFrame* /*frame*/) {}
    virtual void UpdateVelocity(Engine::Vector3& /*velocity*/, float /*deltaTime*/, RecordFrame* /*frame*/) {}
    virtual void ProcessFrame(RecordFrame& /*frame*/) {}
    /// The events that fell due this frame, in order; valid until the next call.
    virtual std::span<const RecordEvent> GetEvents() { return {}; }
    virtual void SetupController(Player* p);
    virtual void OnMapLoaded(Maps::MapLoadMode /*loadMode*/) {}

    Player* GetPlayer() const;

protected:
    Engine::Ref<Player> player;
};

}  // namespace Classes::Impl::Gameplay

RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::PlayerControllerType, "Realtime", "Playback");
