/*
 * Turns a TrueType file into a coverage atlas with a map of glyph boxes, and turns text runs into
 * textured quads that sample that atlas. Loading checks the file's size and structure before
 * stb_truetype parses it, packs the baked ranges into one square bitmap and flips its rows. Layout
 * decodes UTF-8, breaks the characters into lines and places each glyph from a baseline. The two
 * halves share the glyph map, measured at BakeHeight, and the line metrics, which are fractions of
 * the text size.
 */
#include "engine/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

#include "engine/Log.h"
#include "engine/render/FontFileCheck.h"

namespace Engine {
namespace {

struct Range {
    uint32_t first, count;
};
// Each entry is a first code point and a count, so {0x391, 57} ends at 0x3C9. The order here also
// fixes each range's slice of the packed array in Load.
constexpr Range BakedRanges[] = {
    {32, 95},       // ASCII
    {160, 224},     // Latin-1 and Latin Extended-A
    {0x391, 57},    // Greek
    {0x400, 96},    // Cyrillic
    {0x2010, 24},   // dashes, quotes, ellipsis
    {0xFFFD, 1},    // replacement character
};

std::vector<uint32_t> BakedCodePoints() {
    std::vector<uint32_t> out;
    for (auto& r : BakedRanges)
        for (uint32_t i = 0; i < r.count; ++i) out.push_back(r.first + i);
    return out;
}

}  // namespace

// The lead byte's high bits give the number of continuation bytes, or -1 for a byte that cannot
// lead. E2 82 AC has two: 0xE2 leaves 2, then 0x82 makes that 0x82, and 0xAC makes it 0x20AC.
std::vector<uint32_t> Font::Decode(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        uint32_t cp = extra > 0 ? c & (0x3F >> extra) : c;
        bool valid = extra >= 0 && i + size_t(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + size_t(k)]);
            valid = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            // Only one byte is given up, so a good character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size > MaxFileBytes) {
        Log::Error("{}: font file cannot be read ({})", file.string(),
                   ec ? ec.message() : "larger than " + std::to_string(MaxFileBytes >> 20) + " MB");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that opens but is empty passes here and is refused by the structure check below as
    // too short.
    if (!in.good() && data.empty()) {
        Log::Error("{}: font file cannot be read", file.string());
        return nullptr;
    }
    stbtt_fontinfo info;
    if (std::string problem = FontFileCheck::Problem(data, BakedCodePoints()); !problem.empty()) {
        Log::Error("{}: not a usable TrueType font ({})", file.string(), problem);
        return nullptr;
    }
    // stb_truetype keeps a pointer to the bytes rather than a copy, so data must outlive the last
    // use of info.
    if (!stbtt_InitFont(&info, data.data(), 0)) {
        Log::Error("{}: not a TrueType font", file.string());
        return nullptr;
    }
    auto font = std::make_unique<Font>();
    std::vector<uint8_t> packed(size_t(AtlasSize) * AtlasSize);
    stbtt_pack_context pack;
    stbtt_PackBegin(&pack, packed.data(), AtlasSize, AtlasSize, 0, 1, nullptr);
    std::vector<stbtt_packedchar> chars;
    size_t total = 0;
    for (auto& r : BakedRanges) total += r.count;
    // Sized once, before pointers into it are taken: growing it later would leave
    // chardata_for_range dangling. The slices start at 0, 95, 319, 376, 472 and 496, 497 entries
    // together.
    chars.resize(total);
    std::vector<stbtt_pack_range> ranges;
    size_t offset = 0;
    for (auto& r : BakedRanges) {
        stbtt_pack_range pr{};
        pr.font_size = BakeHeight;
        pr.first_unicode_codepoint_in_range = int(r.first);
        pr.num_chars = int(r.count);
        pr.chardata_for_range = chars.data() + offset;
        ranges.push_back(pr);
        offset += r.count;
    }
    // One range per call: stb_truetype copies the missing-glyph box of a code point the font
    // lacks by its index in the range where it first packed that box, which overruns a later,
    // shorter range.
    bool ok = true;
    // The call stands left of && so that a range that does not fit does not stop the later ones
    // from being packed.
    for (auto& range : ranges) ok = stbtt_PackFontRanges(&pack, data.data(), 0, &range, 1) != 0 && ok;
    stbtt_PackEnd(&pack);
    if (!ok) Log::Warning("{}: some glyphs did not fit the atlas", file.string());
    offset = 0;
    for (auto& r : BakedRanges) {
        for (uint32_t i = 0; i < r.count; ++i) {
            const stbtt_packedchar& c = chars[offset + i];
            // An entry with neither box nor advance is left out, so Find falls back to U+FFFD. A
            // glyph with an empty box but an advance, as a space usually has, is kept.
            if (c.x1 <= c.x0 && c.xadvance == 0) continue;
            float s = 1.0f / AtlasSize;
            // These v values count from the top of the packed bitmap; Layout subtracts them from 1
            // to match the flipped atlas.
            font->glyphs[r.first + i] = {c.xoff, c.yoff, c.xoff2, c.yoff2, c.x0 * s, c.y0 * s, c.x1 * s, c.y1 * s, c.xadvance};
        }
        offset += r.count;
    }
    // Rows bottom first, as textures are uploaded.
    font->atlas.resize(packed.size());
    for (int y = 0; y < AtlasSize; ++y)
        std::copy_n(&packed[size_t(AtlasSize - 1 - y) * AtlasSize], AtlasSize, &font->atlas[size_t(y) * AtlasSize]);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // The scale is 1 / (ascent - descent), which makes the metrics fractions of the size. Ascent
    // 1500, descent -500 and gap 200 give an ascent of 0.75 and a lineGap of 1.1.
    float unit = stbtt_ScaleForPixelHeight(&info, 1.0f);
    font->ascent = float(ascent) * unit;
    font->lineGap = float(ascent - descent + gap) * unit;
    return font;
}

// The first call loads and later calls reuse the result, even a null one. The static keeps
// ownership, so callers must not delete it.
Font* Font::Default() {
    static std::unique_ptr<Font> font = Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return font.get();
}

const Font::Glyph* Font::Find(uint32_t codePoint) const {
    auto it = glyphs.find(codePoint);
    if (it == glyphs.end()) it = glyphs.find(0xFFFD);
    return it == glyphs.end() ? nullptr : &it->second;
}

float Font::Advance(uint32_t codePoint, float size) const {
    const Glyph* g = Find(codePoint);
    return g ? g->advance * size / BakeHeight : 0;
}

// Alignment runs from 0 to 8, row times three plus column: 5 is middle row, right column. Rows go
// top, middle, bottom.
std::vector<GlyphQuad> Font::Layout(const std::vector<TextRun>& runs, Rect box, int alignment) const {
    struct Char {
        uint32_t cp;
        float size;
        Color color;
    };
    std::vector<Char> chars;
    for (auto& run : runs)
        for (uint32_t cp : Decode(run.text)) chars.push_back({cp, run.size, run.color});
    // Break into lines: at newlines, and at the last space before the box width is exceeded.
    struct Line {
        size_t begin, end;  // [begin, end) into chars
        float width = 0, size = 0;
    };
    std::vector<Line> lines;
    size_t start = 0;
    // Start may equal the size, so empty text still gives one line and a trailing newline gives a
    // last empty one.
    while (start <= chars.size()) {
        float width = 0;
        size_t i = start, lastSpace = SIZE_MAX;
        size_t end = chars.size();
        size_t next = chars.size() + 1;
        for (; i < chars.size(); ++i) {
            if (chars[i].cp == '\n') {
                end = i;
                next = i + 1;
                break;
            }
            float advance = Advance(chars[i].cp, chars[i].size);
            if (chars[i].cp == ' ') lastSpace = i;
            // A space never forces a break, and i > start keeps at least one character on a line,
            // so a box narrower than a glyph cannot stall the loop. The space broken at is
            // dropped: with advances of 10 and a width of 45, "ab cd" becomes "ab" and "cd".
            if (width + advance > box.width + 0.01f && i > start && chars[i].cp != ' ') {
                if (lastSpace != SIZE_MAX) {
                    end = lastSpace;
                    next = lastSpace + 1;
                } else {
                    end = i;
                    next = i;
                }
                break;
            }
            width += advance;
        }
        Line line{start, end};
        for (size_t k = start; k < end; ++k) {
            line.width += Advance(chars[k].cp, chars[k].size);
            line.size = std::max(line.size, chars[k].size);
        }
        if (line.size == 0) line.size = runs.empty() ? 0 : runs.back().size;
        lines.push_back(line);
        if (next > chars.size()) break;
        start = next;
    }
    float total = 0;
    for (auto& l : lines) total += LineHeight(l.size);
    int row = alignment / 3, column = alignment % 3;
    float top = box.y + box.height;
    if (row == 1) top = box.y + box.height * 0.5f + total * 0.5f;
    if (row == 2) top = box.y + total;
    std::vector<GlyphQuad> quads;
    for (auto& line : lines) {
        float x = box.x;
        if (column == 1) x = box.x + (box.width - line.width) * 0.5f;
        if (column == 2) x = box.x + box.width - line.width;
        float lineHeight = LineHeight(line.size);
        // Half the spare line height goes above the text. With top 100, size 20, line height 24
        // and ascent 0.8 the baseline is 100 - 2 - 16 = 82.
        float baseline = top - (lineHeight - line.size) * 0.5f - ascent * line.size;
        for (size_t k = line.begin; k < line.end; ++k) {
            const Char& c = chars[k];
            const Glyph* g = Find(c.cp);
            if (!g) continue;
            float s = c.size / BakeHeight;
            if (g->x1 > g->x0)
                quads.push_back({{x + g->x0 * s, baseline - g->y1 * s, (g->x1 - g->x0) * s, (g->y1 - g->y0) * s},
                                 {g->u0, 1 - g->v1},
                                 {g->u1, 1 - g->v0},
                                 c.color});
            x += g->advance * s;
        }
        top -= lineHeight;
    }
    return quads;
}

}  // namespace Engine
