#pragma once
// Checks of a run beyond its file structure. Each problem's place names the element:
// "timeline", "frame 12", "event 3", "door motion 0", "answer 1".
#include <set>
#include <string>
#include <vector>

#include "gameplay/RecordLoadProblem.h"

namespace Classes::Impl::Gameplay {

class RecordAsset;

class RecordAssetCheck {
public:
    /// What playback relies on: at least one frame, frame i has Index i, frame times and event
    /// times finite and never decreasing.
    static void Timeline(const RecordAsset& asset, std::vector<RecordLoadProblem>& problems);
    /// WeaponTrigger events hold exactly one WeaponTriggers value, WeaponPickup events one
    /// WeaponType value.
    static void EventData(const RecordAsset& asset, std::vector<RecordLoadProblem>& problems);
    /// Every guid the run names (event payloads, door motions, answers' shown objects) is one
    /// of `guids`.
    static void Guids(const RecordAsset& asset, const std::set<std::string, std::less<>>& guids,
                      std::vector<RecordLoadProblem>& problems);
};

}  // namespace Classes::Impl::Gameplay
