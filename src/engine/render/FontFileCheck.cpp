/*
 * Walks the parts of a TrueType file that stb_truetype will read and returns the first problem as
 * text, or an empty string. Checker finds the tables, then checks the metrics, the glyph outlines
 * and the character maps, in that order, because each stage relies on tables, counts or formats
 * settled earlier. Composite glyphs get two further passes, one for nesting and cycles and one for
 * how far their points can reach. Only after these pass is stb_truetype itself asked which glyph
 * each wanted code point maps to.
 */
#include "engine/render/FontFileCheck.h"

#include <stb_truetype.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace Engine {
namespace {

/// A bounds-checked big-endian view of part of the file.
struct Bytes {
    const uint8_t* data = nullptr;
    uint64_t size = 0;

    // Compares against size - offset instead of adding offset and count, a sum that could wrap
    // round and pass.
    bool Has(uint64_t offset, uint64_t count) const { return offset <= size && count <= size - offset; }
    uint8_t U8(uint64_t at) const { return data[at]; }
    // The readers do no checking of their own: a caller must have covered the bytes with Has
    // first. The same goes for Sub.
    uint16_t U16(uint64_t at) const { return uint16_t(data[at] << 8 | data[at + 1]); }
    int16_t S16(uint64_t at) const { return int16_t(U16(at)); }
    uint32_t U32(uint64_t at) const { return uint32_t(U16(at)) << 16 | U16(at + 2); }
    Bytes Sub(uint64_t offset, uint64_t count) const { return {data + offset, count}; }
};

constexpr const char* RequiredTables[] = {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"};
constexpr int MaxCompositeDepth = 8;  // stb_truetype follows components recursively

/// One component of a composite glyph: another glyph, moved by (dx, dy) after a 2 x 2 matrix.
struct Part {
    uint16_t glyph;
    // Starts as the identity matrix, which stays when the component carries no scale.
    float a = 1, b = 0, c = 0, d = 1;
    int dx = 0, dy = 0;
};

/// What the checks keep of each glyph: its components and how far from the origin its points
/// may lie (stb_truetype turns transformed component points back into 16-bit coordinates).
struct GlyphShape {
    std::vector<Part> parts;
    // Set by SimpleGlyph for plain outlines and by Extent for composites; a glyph without an
    // outline keeps 0.
    float extent = 0;
};

class Checker {
public:
    // Holds only a view, so the file's bytes must outlive the checker.
    explicit Checker(Bytes file) : file(file) {}

    // The order matters: Metrics looks up tables that Directory has found, and Glyphs needs the
    // glyph count and offset format that Metrics reads.
    std::string Run() {
        if (std::string p = Directory(); !p.empty()) return p;
        if (std::string p = Metrics(); !p.empty()) return p;
        if (std::string p = Glyphs(); !p.empty()) return p;
        return CharacterMap();
    }

    // Set by Metrics and public so that Problem can compare glyph numbers with it after Run
    // succeeds.
    uint16_t numGlyphs = 0;

private:
    std::string Directory() {
        if (!file.Has(0, 12)) return "too short for a font";
        uint32_t version = file.U32(0);
        if (version != 0x00010000 && version != 0x74727565 /* 'true' */)
            return "not a TrueType font (only TrueType outlines, no collections)";
        uint16_t count = file.U16(4);
        if (!file.Has(12, uint64_t(count) * 16)) return "the table directory runs past the end of the file";
        for (uint16_t i = 0; i < count; ++i) {
            // A record is 16 bytes, with the tag at 0, the offset at 8 and the length at 12.
            uint64_t record = 12 + uint64_t(i) * 16;
            std::string tag(reinterpret_cast<const char*>(file.data + record), 4);
            uint32_t offset = file.U32(record + 8), length = file.U32(record + 12);
            // Offset 0 is refused because stb_truetype uses 0 to mean that a table was not found.
            if (offset == 0 || !file.Has(offset, length))
                return fmt::format("table '{}' ({} bytes at {}) lies outside the file", tag, length, offset);
            // The first of two tables with the same tag wins, as in stb_truetype's own search;
            // another choice would check bytes it does not read.
            if (!tables.count(tag)) tables[tag] = file.Sub(offset, length);
        }
        for (const char* tag : RequiredTables)
            if (!tables.count(tag)) return fmt::format("the '{}' table is missing", tag);
        return {};
    }

    std::string Metrics() {
        Bytes head = tables["head"], hhea = tables["hhea"], maxp = tables["maxp"], hmtx = tables["hmtx"];
        if (head.size < 54) return "the 'head' table is too short";
        locaLong = head.U16(50) == 1;
        if (head.U16(50) > 1) return "unknown glyph location format";
        if (hhea.size < 36) return "the 'hhea' table is too short";
        // Scaling to a pixel height divides by this difference, so it must not be zero, and a
        // negative one would turn the glyphs over.
        if (hhea.S16(4) - hhea.S16(6) <= 0) return "the ascent is not above the descent";
        if (maxp.size < 6) return "the 'maxp' table is too short";
        numGlyphs = maxp.U16(4);
        if (numGlyphs == 0) return "the font has no glyphs";
        uint16_t longMetrics = hhea.U16(34);
        if (longMetrics == 0 || longMetrics > numGlyphs) return "bad number of horizontal metrics";
        // Glyphs past the long metrics store only a two-byte bearing: 3 long metrics and 5 glyphs
        // need 3 * 4 + 2 * 2 = 16 bytes.
        if (!hmtx.Has(0, uint64_t(longMetrics) * 4 + uint64_t(numGlyphs - longMetrics) * 2))
            return "the 'hmtx' table is too short for every glyph";
        return {};
    }

    // The short format stores half the byte offset, so 100 means byte 200. Glyph may equal
    // numGlyphs, since the table has one extra entry that ends the last glyph.
    uint64_t GlyphOffset(uint32_t glyph) const {
        const Bytes& loca = tables.at("loca");
        return locaLong ? loca.U32(glyph * 4u) : uint64_t(loca.U16(glyph * 2u)) * 2;
    }

    // Three passes: the first checks the outlines and fills components, the second refuses cycles
    // and deep nesting, and the third measures. The third recurses without a depth limit, so it
    // must come after the second.
    std::string Glyphs() {
        const Bytes& loca = tables["loca"];
        const Bytes& glyf = tables["glyf"];
        if (!loca.Has(0, (uint64_t(numGlyphs) + 1) * (locaLong ? 4 : 2))) return "the 'loca' table is too short";
        components.assign(numGlyphs, {});
        for (uint32_t g = 0; g < numGlyphs; ++g) {
            uint64_t begin = GlyphOffset(g), end = GlyphOffset(g + 1);
            if (begin > end || end > glyf.size) return fmt::format("glyph {} lies outside the 'glyf' table", g);
            // Equal offsets mean a glyph without an outline, such as a space.
            if (begin == end) continue;
            std::string p = Glyph(glyf.Sub(begin, end - begin), components[g]);
            if (!p.empty()) return fmt::format("glyph {}: {}", g, p);
        }
        std::vector<int> depth(numGlyphs, -1);
        for (uint32_t g = 0; g < numGlyphs; ++g)
            if (CompositeDepth(g, depth, 0) >= TooDeep)
                return fmt::format("glyph {}: its components nest too deep or refer back to it", g);
        std::vector<bool> measured(numGlyphs, false);
        for (uint32_t g = 0; g < numGlyphs; ++g)
            if (Extent(g, measured) > 32767.0f)
                return fmt::format("glyph {}: its components reach beyond 16-bit coordinates", g);
        return {};
    }

    /// Composite extents from their parts'; cycles and deep nesting are refused before.
    float Extent(uint32_t glyph, std::vector<bool>& measured) {
        GlyphShape& shape = components[glyph];
        if (measured[glyph] || shape.parts.empty()) return shape.extent;
        // Marked before the parts are visited so that a glyph shared by many composites is
        // measured once. With cycles refused earlier, no half-finished extent can be read back.
        measured[glyph] = true;
        for (const Part& part : shape.parts) {
            float inner = part.glyph < numGlyphs ? Extent(part.glyph, measured) : 0;
            // These lengths mirror the extra scaling stb_truetype applies to each axis. With a = d
            // = 2, b = c = 0, dx = 100 and an inner extent of 500, x is at most 2 * (2 * 500 +
            // 100) = 2200.
            float m = std::sqrt(part.a * part.a + part.b * part.b), n = std::sqrt(part.c * part.c + part.d * part.d);
            float x = m * ((std::abs(part.a) + std::abs(part.c)) * inner + float(std::abs(part.dx)));
            float y = n * ((std::abs(part.b) + std::abs(part.d)) * inner + float(std::abs(part.dy)));
            shape.extent = std::max({shape.extent, x, y});
        }
        return shape.extent;
    }

    // A positive contour count means a plain outline and a negative one a composite. With zero
    // there is nothing after the header to check.
    static std::string Glyph(Bytes g, GlyphShape& shape) {
        if (g.size < 10) return "shorter than its header";
        // An inverted box makes a negative bitmap size, which the atlas packer walks off with.
        if (g.S16(2) > g.S16(6) || g.S16(4) > g.S16(8)) return "its bounding box is inverted";
        int16_t contours = g.S16(0);
        if (contours > 0) return SimpleGlyph(g, contours, shape.extent);
        if (contours < 0) return CompositeGlyph(g, shape.parts);
        return {};
    }

    static std::string SimpleGlyph(Bytes g, int16_t contours, float& extent) {
        uint64_t ends = 10, afterEnds = ends + uint64_t(contours) * 2;
        // Covers both the list of contour ends and the instruction length that follows it.
        if (!g.Has(afterEnds, 2)) return "contour ends past the glyph";
        // Ends must rise strictly, so each contour has at least one point and the last end is also
        // the highest point number.
        for (int16_t c = 1; c < contours; ++c)
            if (g.U16(ends + c * 2u) <= g.U16(ends + (c - 1) * 2u)) return fmt::format("contour {} ends before it starts", c);
        // This may already lie past the glyph; the first flag read below catches that.
        uint64_t pos = afterEnds + 2 + g.U16(afterEnds);  // skip the instructions
        // The last contour end is a point number counted from zero, so an end of 7 means 8 points.
        uint32_t points = 1u + g.U16(afterEnds - 2);
        std::vector<uint8_t> flags(points);
        uint8_t flag = 0, repeat = 0;
        for (uint32_t i = 0; i < points; ++i) {
            if (repeat == 0) {
                if (!g.Has(pos, 1)) return "point flags run past the glyph";
                flag = g.U8(pos++);
                // Bit 8 says that the next byte counts further points with the same flag: 0x09
                // followed by 3 covers four points.
                if (flag & 8) {
                    if (!g.Has(pos, 1)) return "point flags run past the glyph";
                    repeat = g.U8(pos++);
                }
            } else {
                --repeat;
            }
            flags[i] = flag;
        }
        // A contour starting off the outline takes its start from the point after it, which a
        // last contour of one point does not have: stb_truetype reads past its points.
        uint32_t lastStart = contours > 1 ? 1u + g.U16(afterEnds - 4) : 0u;
        if (lastStart == points - 1 && !(flags[lastStart] & 1)) return "the last contour is a lone off-curve point";
        // Per axis a point takes one byte, none when it repeats the previous coordinate, or two.
        // Checking the sum here lets the loop below read without further checks.
        uint64_t coordinates = 0;
        for (uint8_t f : flags) {
            coordinates += (f & 2) ? 1 : (f & 16) ? 0 : 2;
            coordinates += (f & 4) ? 1 : (f & 32) ? 0 : 2;
        }
        if (!g.Has(pos, coordinates)) return "point coordinates run past the glyph";
        // Deltas add up as stb_truetype adds them, each point kept as a 16-bit value.
        for (int axis = 0; axis < 2; ++axis) {
            const uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
            int32_t at = 0;
            for (uint8_t f : flags) {
                // The second bit has two meanings: for a one-byte delta it is the sign, set for
                // positive, and otherwise it says that the coordinate did not change.
                if (f & shortBit) at += (f & sameBit) ? g.U8(pos) : -int32_t(g.U8(pos)), pos += 1;
                else if (!(f & sameBit)) at += g.S16(pos), pos += 2;
                // The sum is narrowed before it is measured: 40000 becomes -25536 and counts as
                // 25536.
                extent = std::max(extent, float(std::abs(int32_t(int16_t(at)))));
            }
        }
        return {};
    }

    // Reads component records until one lacks bit 32, which announces another. Each record takes
    // at least 6 bytes, so the bounds checks also end the loop on bad data.
    static std::string CompositeGlyph(Bytes g, std::vector<Part>& parts) {
        uint64_t pos = 10;
        for (;;) {
            if (!g.Has(pos, 4)) return "a component runs past the glyph";
            uint16_t flags = g.U16(pos);
            Part& part = parts.emplace_back(Part{g.U16(pos + 2)});
            if (!(flags & 2)) return "components placed by matching points are not supported";
            pos += 4;
            // Bit 1 gives two-byte offsets instead of one-byte ones; bits 8, 64 and 128 add one,
            // two or four scale values. Bits 1 and 8 together make 4 + 2 = 6 bytes. The reads
            // below must test the bits in this same order.
            uint64_t size = ((flags & 1) ? 4 : 2) + ((flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0);
            if (!g.Has(pos, size)) return "a component runs past the glyph";
            if (flags & 1) part.dx = g.S16(pos), part.dy = g.S16(pos + 2), pos += 4;
            else part.dx = int8_t(g.U8(pos)), part.dy = int8_t(g.U8(pos + 1)), pos += 2;
            // Scales are fixed point with 14 fraction bits: 0x6000 is 24576 / 16384 = 1.5.
            auto scale = [&](uint64_t at) { return float(g.S16(at)) / 16384.0f; };
            if (flags & 8) part.a = part.d = scale(pos), pos += 2;
            else if (flags & 64) part.a = scale(pos), part.d = scale(pos + 2), pos += 4;
            else if (flags & 128) part.a = scale(pos), part.b = scale(pos + 2), part.c = scale(pos + 4), part.d = scale(pos + 6), pos += 8;
            if (!(flags & 32)) return {};
        }
    }

    /// How deep a glyph's components nest; TooDeep past the limit or for a cycle.
    int CompositeDepth(uint32_t glyph, std::vector<int>& memo, int level) const {
        if (memo[glyph] >= 0) return memo[glyph];
        if (memo[glyph] == Visiting || level > MaxCompositeDepth) return TooDeep;
        memo[glyph] = Visiting;
        int deepest = 0;
        for (const Part& part : components[glyph].parts) {
            // A component numbered past the glyph count has no outline to follow, so it adds no
            // depth.
            if (part.glyph >= numGlyphs) continue;
            deepest = std::max(deepest, std::min(TooDeep, 1 + CompositeDepth(part.glyph, memo, level + 1)));
        }
        memo[glyph] = deepest;
        return deepest;
    }
    static constexpr int Visiting = -2;
    static constexpr int TooDeep = MaxCompositeDepth + 1;

    std::string CharacterMap() {
        const Bytes& cmap = tables["cmap"];
        if (!cmap.Has(0, 4)) return "the 'cmap' table is too short";
        uint16_t count = cmap.U16(2);
        if (!cmap.Has(4, uint64_t(count) * 8)) return "the 'cmap' records run past the table";
        bool any = false;
        for (uint16_t i = 0; i < count; ++i) {
            uint64_t record = 4 + uint64_t(i) * 8;
            uint16_t platform = cmap.U16(record), encoding = cmap.U16(record + 2);
            // The subtables stb_truetype may pick: Unicode, or Windows BMP / full Unicode.
            if (!(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))) continue;
            any = true;
            uint32_t offset = cmap.U32(record + 4);
            // Four bytes cover the format and the field after it, which Subtable reads before any
            // check of its own.
            if (!cmap.Has(offset, 4)) return "a character map lies outside the 'cmap' table";
            std::string p = Subtable(cmap.Sub(offset, cmap.size - offset));
            if (!p.empty()) return "character map: " + p;
        }
        return any ? "" : "no Unicode character map";
    }

    // Checks the fixed header before the count inside it is used, then the entries: two bytes each
    // for format 6, twelve for formats 12 and 13. The view runs to the end of the 'cmap' table,
    // not just to the subtable's stated length.
    static std::string Subtable(Bytes t) {
        uint16_t format = t.U16(0);
        switch (format) {
            case 0: return t.Has(0, t.U16(2)) ? "" : "runs past the table";
            case 6: return t.Has(0, 10) && t.Has(10, uint64_t(t.U16(8)) * 2) ? "" : "runs past the table";
            case 4: return SegmentMap(t);
            case 12:
            case 13: return t.Has(0, 16) && t.Has(16, uint64_t(t.U32(12)) * 12) ? "" : "runs past the table";
            default: return fmt::format("format {} is not supported", format);
        }
    }

    static std::string SegmentMap(Bytes t) {
        if (!t.Has(0, 14)) return "runs past the table";
        uint32_t segments = t.U16(6) / 2u;
        // Four arrays of two-byte values, with two bytes of padding after the first, follow a
        // 14-byte header: hence 16 + 8 * segments.
        if (segments == 0 || !t.Has(0, 16 + uint64_t(segments) * 8)) return "segments run past the table";
        // Finds the largest power of two not above the segment count. For 39 segments that is 32,
        // with log2 5, so the header must hold 64, 5 and 78 - 64 = 14.
        uint32_t power = 1, log2 = 0;
        while (power * 2 <= segments) power *= 2, ++log2;
        // The binary search trusts these; any other values send it outside the segments.
        if (t.U16(8) != power * 2 || t.U16(10) != log2 || t.U16(12) != segments * 2 - power * 2)
            return "inconsistent search header";
        for (uint32_t i = 0; i < segments; ++i) {
            uint16_t end = t.U16(14 + i * 2), start = t.U16(16 + segments * 2 + i * 2);
            uint64_t rangeAt = 16 + uint64_t(segments) * 6 + i * 2;
            uint16_t rangeOffset = t.U16(rangeAt);
            // A range offset counts from its own position in the file, not from the table's start.
            // A segment from 65 to 90 needs 26 entries, 52 bytes, from there.
            if (rangeOffset != 0 && start <= end && !t.Has(rangeAt + rangeOffset, (uint64_t(end - start) + 1) * 2))
                return fmt::format("segment {} indexes past the table", i);
        }
        return {};
    }

    Bytes file;
    std::map<std::string, Bytes> tables;
    std::vector<GlyphShape> components;
    // True when 'loca' holds four-byte offsets, false for halved two-byte ones.
    bool locaLong = false;
};

}  // namespace

// Checker must run first, since stbtt_InitFont and the lookups below read the tables without
// bounds checks.
std::string FontFileCheck::Problem(std::span<const uint8_t> data, std::span<const uint32_t> codePoints) {
    Checker checker({data.data(), data.size()});
    if (std::string p = checker.Run(); !p.empty()) return p;
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data.data(), 0)) return "not a TrueType font";
    // Metrics are read by glyph number without a check against the glyph count.
    for (uint32_t c : codePoints) {
        // A code point the font lacks gives glyph 0, which passes because a font without glyphs
        // was refused earlier.
        int glyph = stbtt_FindGlyphIndex(&info, int(c));
        if (glyph < 0 || glyph >= checker.numGlyphs)
            return fmt::format("U+{:04X} maps to glyph {}, beyond the {} glyphs", c, glyph, checker.numGlyphs);
    }
    return {};
}

}  // namespace Engine
