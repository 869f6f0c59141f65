/*
 * Lookups here scan the run's vectors in order and hand back pointers into them, so a result lasts
 * only until those vectors grow or are reordered.
 */
#include "gameplay/RecordTimeline.h"

#include <algorithm>

namespace Classes::Impl::Gameplay {

const RecordEvent* RecordTimeline::SlowMotionInEvent(int phase) const {
    if (phase < 1) return nullptr;
    int seen = 0;
    // For phase 2 the first match raises the count to 1 and the scan goes on; the second makes it
    // 2 and is returned.
    for (const RecordEvent& e : Events)
        if (e.Type == RecordEventType::SlowMotionIn && ++seen == phase) return &e;
    return nullptr;
}

bool RecordTimeline::TakesPartInPhase(std::string_view guid, int phase) const {
    const RecordEvent* e = SlowMotionInEvent(phase);
    return e && e->Payload().find(guid) != std::string::npos;
}

const DoorBakedMotion* RecordTimeline::FindDoorMotion(std::string_view doorId) const {
    if (doorId.empty()) return nullptr;
    for (const DoorBakedMotion& m : DoorsMotions)
        if (!m.DoorId.empty() && m.DoorId == doorId) return &m;
    return nullptr;
}

void RecordTimeline::NormalizeRecording() {
    for (size_t i = 0; i < Frames.size(); ++i) Frames[i].Index = static_cast<int>(i);
    std::stable_sort(Events.begin(), Events.end(),
                     [](const RecordEvent& a, const RecordEvent& b) { return a.Time < b.Time; });
}

}  // namespace Classes::Impl::Gameplay
