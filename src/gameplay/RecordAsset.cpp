/*
 * Derives run totals from the timeline; 301 frames ending at 5 s give 60.2, so 60 FPS.
 */
#include "gameplay/RecordAsset.h"

#include "gameplay/RecordEvent.h"

namespace Classes::Impl::Gameplay {

float RecordAsset::Duration() const { return Timeline.Frames.empty() ? 0.0f : Timeline.Frames.back().Time; }

int RecordAsset::FPS() const {
    float duration = Duration();
    // Written negated so NaN also gives 0.
    if (!(duration > 0)) return 0;
    return RecordEvent::DataInt(static_cast<float>(Frames()) / duration);
}

}  // namespace Classes::Impl::Gameplay
