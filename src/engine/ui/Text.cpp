/*
 * Applies the upper-case flag to a copy, leaving Content unchanged.
 */
#include "engine/ui/Text.h"

#include <cctype>

namespace Engine {

void Text::Visit(FieldVisitor& v) {
    Graphic::Visit(v);
    v("Content", Content);
    v("Font", Font);
    v("FontSize", FontSize);
    v("Alignment", Alignment);
    v("UpperCase", UpperCase);
}

std::string Text::DisplayedText() const {
    if (!UpperCase) return Content;
    std::string out = Content;
    bool inTag = false;
    for (size_t i = 0; i < out.size(); ++i) {
        char& c = out[i];
        // A '<' with no '>' after it counts as plain text: "a<b>c" becomes "A<b>C", while "a<b"
        // becomes "A<B".
        if (c == '<' && out.find('>', i) != std::string::npos) inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace Engine
