#pragma once
// A recorded run: the route a level plays back, loaded by resource path ("Runs/map01") and
// referenced from templates by {"asset": "Runs/map01"}. Its files are Resources/<path>.run.json
// and the packed Resources/<path>.run (RecordAssetFiles.h says which one is read).
#include "engine/Asset.h"
#include "gameplay/RecordQuestion.h"
#include "gameplay/RecordTimeline.h"

namespace Classes::Impl::Gameplay {

class RecordAsset final : public Engine::Asset {
    RAILSHOT_TYPE(RecordAsset, "Classes.Impl.Gameplay.RecordAsset")

public:
    RecordTimeline Timeline;
    /// Ask EndQuestion once the run has been played to its end.
    bool HasQuestionAtEnd = false;
    RecordQuestion EndQuestion;

    // Information for the author.
    int Frames() const { return static_cast<int>(Timeline.Frames.size()); }
    int Events() const { return static_cast<int>(Timeline.Events.size()); }
    /// Time of the last frame; 0 without frames.
    float Duration() const;
    /// Frames divided by Duration, truncated; 0 when the duration is not positive.
    int FPS() const;
};

}  // namespace Classes::Impl::Gameplay
