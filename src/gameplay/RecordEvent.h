#pragma once
// A timed event of a recorded run, and the authoring operations that fill in slow-motion and
// kick data. Data layout per type:
//   SlowMotionIn   Data absent as recorded, or [target kills, custom camera smoothing];
//                  PayloadId = enemy guids joined by "," (no spaces)
//   Kick           Data absent, or [auto-kick flag 1/0]; PayloadId = door guid or empty
//   WeaponTrigger  Data = [WeaponTriggers value], exactly one slot
//   WeaponPickup   Data = [WeaponType value]
//   UseObject      PayloadId = guid of the usable
//   others         no payload
// Integer slots are floats read back by truncation toward zero (DataInt).
#include <optional>
#include <string>
#include <vector>

#include "gameplay/RecordEventType.h"

namespace Classes::Impl::Gameplay {

class Enemy;

struct RecordEvent {
    /// Run-clock seconds of the frame in which the event happened.
    float Time = 0;
    RecordEventType Type = RecordEventType::None;
    /// Absent is distinct from an empty list.
    std::optional<std::vector<float>> Data;
    std::optional<std::string> PayloadId;

    /// PayloadId, empty when absent.
    const std::string& Payload() const;
    /// Number of Data slots (0 when absent).
    size_t DataCount() const { return Data ? Data->size() : 0; }
    /// Slot `index` truncated toward zero, or `fallback` when there is no such slot.
    int DataIntAt(size_t index, int fallback) const;
    /// A slot that stands for an integer: truncated toward zero, saturated to the int range,
    /// 0 for NaN.
    static int DataInt(float value);

    // Authoring operations (the game never calls them).

    /// Replaces Data with two slots: [0] = targetKills, else the current slot 0 truncated,
    /// else 0; [1] = customSmooth, else the current slot 1, else 0. Any event type.
    void SetSlowMoData(std::optional<int> targetKills, std::optional<float> customSmooth);
    void SetSlowMoTargetKills(int targetKills) { SetSlowMoData(targetKills, std::nullopt); }
    void SetSlowMoCustomSmooth(float customSmooth) { SetSlowMoData(std::nullopt, customSmooth); }
    /// SlowMotionIn only: PayloadId = the enemies' guids in order joined by ","; null entries
    /// are left out. Other types log a warning and keep the event.
    void SetSlowMoEnemyIds(const std::vector<const Enemy*>& enemies);
    /// Kick only: Data = [1] or [0]. Other types log a warning and keep the event.
    void SetAutoKick(bool autoKick);
    /// A SlowMotionIn event needs a non-empty PayloadId; every other event is valid.
    /// `drawGui` does not change the result.
    bool ValidateEvent(bool drawGui = true) const;
};

}  // namespace Classes::Impl::Gameplay
