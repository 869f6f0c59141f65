#pragma once
// Rich-text runs of a label: <size=N>...</size> sets the size of the text inside (nested tags
// restore the outer size when closed) and <color=#RRGGBB[AA]>...</color> its colour; <b> and
// <i> are accepted and ignored. Anything else that looks like a tag is shown as written.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace Engine {

struct TextRun {
    std::string text;  // UTF-8
    float size;
    Color color;
};

class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view text, float size, Color color);
    /// The first `characters` code points of the runs (the tags keep applying).
    static std::vector<TextRun> Truncate(const std::vector<TextRun>& runs, size_t characters);
    /// Code points in the runs.
    static size_t Length(const std::vector<TextRun>& runs);
    /// The text without its tags.
    static std::string Strip(std::string_view text);
};

}  // namespace Engine
