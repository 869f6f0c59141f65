#pragma once
// stb_truetype trusts every offset and count in a font file. Before a font is handed to it,
// this walks what the engine's use of it will touch (the table directory, the character map,
// the metrics and every glyph outline) and checks each read against the file's size. Only
// TrueType outlines (a "glyf" table, not CFF) and no font collections are accepted.
#include <cstdint>
#include <span>
#include <string>

namespace Engine {

class FontFileCheck {
public:
    /// Empty when stb_truetype may read `data` for these code points; otherwise what is wrong.
    static std::string Problem(std::span<const uint8_t> data, std::span<const uint32_t> codePoints);
};

}  // namespace Engine
