#pragma once
// The question a run may ask when it has been played to its end.
#include <string>
#include <vector>

#include "gameplay/RecordAnswer.h"

namespace Classes::Impl::Gameplay {

struct RecordQuestion {
    std::string Text = "Question";
    std::vector<RecordAnswer> Answers;
};

}  // namespace Classes::Impl::Gameplay
