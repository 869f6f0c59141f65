#pragma once
// One problem found in a run file: where (a JSON pointer, "line L, column C", "byte N" or an
// element such as "frame 12") and what.
#include <string>

namespace Classes::Impl::Gameplay {

struct RecordLoadProblem {
    std::string place;
    std::string problem;
};

}  // namespace Classes::Impl::Gameplay
