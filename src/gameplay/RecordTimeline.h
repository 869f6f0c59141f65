#pragma once
// The frames and events of a recorded run. Playback relies on: at least one frame; frame i
// has Index i; frame times never decrease (the last frame's time is the run's duration);
// event times never decrease (events are consumed in list order); every guid an event names
// belongs to a map object of the run's level.
#include <string_view>
#include <vector>

#include "gameplay/DoorBakedMotion.h"
#include "gameplay/RecordEvent.h"
#include "gameplay/RecordFrame.h"
#include "gameplay/WeaponType.h"

namespace Classes::Impl::Gameplay {

struct RecordTimeline {
    std::vector<RecordFrame> Frames;
    std::vector<RecordEvent> Events;
    /// False: the character's weapon is removed when the run starts.
    bool HasStartWeapon = false;
    /// Stored with the run; nothing reads it at run time.
    WeaponType StartWeapon = WeaponType::Shotgun;
    std::vector<DoorBakedMotion> DoorsMotions;
    /// Which frame fields playback applies: 0 neither, 1 CameraOffset, 2 or more also NoiseParams.
    int Version = 0;

    bool AppliesCameraOffset() const { return Version >= 1; }
    bool AppliesNoise() const { return Version >= 2; }

    /// The SlowMotionIn event that opens slow-motion phase `phase` (counting from 1), or null.
    const RecordEvent* SlowMotionInEvent(int phase) const;
    /// Whether `guid` occurs in the PayloadId of the event opening phase `phase`.
    bool TakesPartInPhase(std::string_view guid, int phase) const;
    /// The first door motion whose non-empty DoorId equals `doorId`, or null.
    const DoorBakedMotion* FindDoorMotion(std::string_view doorId) const;

    /// Turns a finished recording into a stored timeline: frames numbered by position, events
    /// sorted by time (stable, so events of one frame keep their order).
    void NormalizeRecording();
};

}  // namespace Classes::Impl::Gameplay
