#pragma once
// One answer of the question asked at the end of a run: its button and the run it leads to.
#include <memory>
#include <string>

#include "engine/Math.h"

namespace Classes::Impl::Gameplay {

class RecordAsset;

struct RecordAnswer {
    /// Button label; hidden when empty or white space.
    std::string Text = "Answer";
    /// Texture path of the button icon; empty means none.
    std::string Icon;
    /// Colour of the label and of the button outline.
    Engine::Color Color = Engine::Color::White();
    /// Guid of a map object shown while the question is on screen.
    std::string ActiveObjectId;
    /// The run that continues when this answer is chosen; may be null.
    std::shared_ptr<RecordAsset> NextRecord;
};

}  // namespace Classes::Impl::Gameplay
