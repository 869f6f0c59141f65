#pragma once
// A TrueType font baked into a glyph atlas (printable Latin, Latin-1, Latin Extended-A,
// Greek and Cyrillic) at one pixel height; text of any size scales those glyphs. Lays out
// rich-text runs inside a box with word wrap and alignment, in box units (y up).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/RichText.h"

namespace Engine {

struct GlyphQuad {
    Rect box;  // in layout units, y up
    Vector2 uv0, uv1;  // atlas coordinates of the box's bottom-left and top-right
    Color color;
};

class Font {
public:
    static constexpr float BakeHeight = 48;
    static constexpr int AtlasSize = 1024;

    static constexpr uintmax_t MaxFileBytes = uintmax_t{32} << 20;
    /// The font in `file` (checked before stb_truetype reads it), or null after one error line
    /// naming it.
    static std::unique_ptr<Font> Load(const std::filesystem::path& file);
    /// The default UI font (DejaVu Sans), loaded once; null when it cannot be read.
    static Font* Default();

    /// Alpha coverage of the atlas, AtlasSize x AtlasSize, first row at the bottom.
    const std::vector<uint8_t>& Atlas() const { return atlas; }
    /// Advance of a code point at `size`.
    float Advance(uint32_t codePoint, float size) const;
    float LineHeight(float size) const { return size * lineGap; }

    /// Glyph boxes for `runs` laid out in `box` (word wrap at the box width).
    std::vector<GlyphQuad> Layout(const std::vector<TextRun>& runs, Rect box, int alignment) const;

    /// Decodes UTF-8 (invalid bytes become U+FFFD).
    static std::vector<uint32_t> Decode(const std::string& text);

private:
    struct Glyph {
        float x0, y0, x1, y1;  // offsets from the pen at BakeHeight, y down
        float u0, v0, u1, v1;
        float advance;
    };
    const Glyph* Find(uint32_t codePoint) const;

    std::vector<uint8_t> atlas;
    std::map<uint32_t, Glyph> glyphs;
    float ascent = 0.8f;  // fraction of the size
    float lineGap = 1.17f;
};

}  // namespace Engine
