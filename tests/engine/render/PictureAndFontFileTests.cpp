// Pictures and fonts from files: sizes are checked before stb decodes anything, and a font
// whose tables point outside the file, loop or disagree is refused before stb_truetype reads it.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Log.h"
#include "engine/ScopedTempDirectory.h"
#include "engine/render/Font.h"
#include "engine/render/FontFileCheck.h"
#include "engine/render/PixelImage.h"

using namespace Engine;

namespace {

// Returns the whole file as raw bytes. A file that cannot be opened gives an empty string and no
// error, which is why a caller that depends on the content checks for that first.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// An uncompressed 32-bit TGA whose header says `width` x `height`, with `pixels` pixels of data.
std::string Tga(int width, int height, size_t pixels) {
    // Zero bytes stand for no image id and no colour map, so pixel data starts right after these
    // 18 bytes. The sizes are stored low byte first: 8193, which is 0x2001, becomes 0x01 then
    // 0x20.
    std::string header(18, '\0');
    header[2] = 2;  // true colour
    header[12] = char(width & 0xFF);
    header[13] = char(width >> 8);
    header[14] = char(height & 0xFF);
    header[15] = char(height >> 8);
    header[16] = 32;
    return header + std::string(pixels * 4, '\x7f');
}

// The oversized cases carry a header and no pixels, so the refusal has to come from the stated
// size alone. The case of 2570 x 4102 is within the caps but needs 2570 * 4102 * 4 + 18 = 42168578
// bytes, so the length check has to catch it.
TEST(PixelImageTest, PicturesLargerThanTheCapsAreRefusedBeforeDecoding) {
    EngineTests::ScopedTempDirectory folder;
    struct Case {
        // Also used as the file name. It has no extension, so the format has to be recognised from
        // the bytes.
        const char* name;
        // In the PNG cases the signature takes 8 bytes and the IHDR chunk 8 + 13 + 4, which puts
        // the next chunk at byte 33. The explicit lengths in the table keep the zero bytes inside
        // the literals.
        std::string bytes;
        const char* expected;  // in the one error line; empty: loads
    } cases[] = {
        {"small", Tga(2, 3, 6), ""},
        {"side too long", Tga(8193, 1, 0), "8193 x 1 pixels is larger than"},
        {"too many pixels", Tga(4097, 4097, 0), "4097 x 4097 pixels is larger than"},
        {"not a picture", "hello", "picture cannot be loaded"},
        {"TGA cut short", Tga(2, 3, 5), "the TGA's 2 x 3 pixels need 42 bytes, the file has 38"},
        {"TGA header alone", Tga(2570, 4102, 0), "need 42168578 bytes, the file has 18"},
        {"PNG chunk past the end", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + std::string(17, '\0') +
                                       std::string("\x70\0\0\0IDAT", 8) + "xxxxx",
         "the PNG chunk at byte 33 runs past the end of the file"},
        {"PNG chunk cut off", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + std::string(17, '\0') +
                                  std::string("\x70\0\0\0IDA", 7),
         "the PNG chunk at byte 33 is cut off"},
    };
    for (auto& c : cases) {
        ScopedLogCapture log;
        auto file = folder / c.name;
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before Load opens the file.
        std::ofstream(file, std::ios::binary) << c.bytes;
        auto image = PixelImage::Load(file);
        if (!*c.expected) {
            ASSERT_TRUE(image) << c.name;
            EXPECT_EQ(image->width, 2);
            EXPECT_EQ(image->pixels.size(), 2u * 3u * 4u);
            continue;
        }
        EXPECT_FALSE(image) << c.name;
        // The total is checked before the text: a refusal must log one line and nothing besides,
        // and that line must be the expected error.
        ASSERT_EQ(log.Sink().Lines().size(), 1u) << c.name;
        EXPECT_EQ(log.Sink().Count(LogLevel::Error, c.expected), 1) << c.name << ": " << log.Sink().Lines()[0].message;
    }
}

// Derives broken fonts from one small sound font by overwriting a few bytes inside a named table,
// so that a case differs from a good file in a single respect.
class FontFileTest : public ::testing::Test {
protected:
    // The tiny seed font: glyphs .notdef (box), A (triangle), B (A as a component), space.
    std::string font = ReadBytes(RAILSHOT_FUZZ_CORPUS "/font/tiny.ttf");

    // Walks the font's table directory: the count is at byte 4 and the 16-byte records start at
    // byte 12, with the tag first and the table's offset 8 bytes in. The 32-bit offset is put
    // together from two big-endian halves. An unknown tag fails the test but still returns 0, so
    // the caller carries on.
    size_t Table(const std::string& bytes, const char* tag) const {
        // The cast to uint8_t keeps bytes of 0x80 and above from turning negative where char is
        // signed.
        auto u16 = [&](size_t at) { return size_t(uint8_t(bytes[at])) << 8 | uint8_t(bytes[at + 1]); };
        for (size_t i = 0; i < u16(4); ++i)
            if (bytes.compare(12 + i * 16, 4, tag) == 0) return u16(12 + i * 16 + 8) << 16 | u16(12 + i * 16 + 10);
        ADD_FAILURE() << "no table " << tag;
        return 0;
    }
    // Overwrites in place, so the file's length and the directory's offsets stay valid. A plain
    // literal converts to a view that ends at its first zero byte: "\x7f\x00" writes the single
    // byte 0x7f. Patches that must write a zero pass a std::string with its length.
    std::string Patched(const char* tag, size_t offset, std::string_view bytes) const {
        std::string out = font;
        out.replace(Table(font, tag) + offset, bytes.size(), bytes);
        return out;
    }
    static std::string Problem(const std::string& bytes) {
        // The seed font has no glyph for 0x4E00 and still has to pass, so a character the font
        // lacks does not count as a problem.
        const uint32_t codePoints[] = {32, 65, 66, 0x4E00};
        return FontFileCheck::Problem({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, codePoints);
    }
};

TEST_F(FontFileTest, SoundFontsPassAndBake) {
    ASSERT_FALSE(font.empty());
    EXPECT_EQ(Problem(font), "");
    // This check reads a system font, so it depends on DejaVu Sans being installed at this path.
    EXPECT_EQ(Problem(ReadBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")), "");
    EngineTests::ScopedTempDirectory folder;
    std::ofstream(folder / "tiny.ttf", std::ios::binary) << font;
    auto loaded = Font::Load(folder / "tiny.ttf");
    ASSERT_TRUE(loaded);
    EXPECT_GT(loaded->Advance('A', 48), 0);
}

// Covers the check both on its own and through Font::Load, which must refuse the same bytes and
// log the same problem once.
TEST_F(FontFileTest, FontsThatWouldSendTheReaderAstrayAreRefused) {
    struct Case {
        const char* name;
        // In the patched 'glyf' table glyph 1 starts at byte 34 and glyph 2 at 64. Some values
        // worked out: an ascent of 0xff38 is -200, which puts it below the descent; a map delta of
        // 0x64 sends U+0041 to glyph 65 + 100 = 165; a component index of 2 makes glyph 2 contain
        // itself.
        std::string bytes;
        const char* expected;
    } cases[] = {
        {"truncated", font.substr(0, font.size() / 2), "lies outside the file"},
        {"collection", "ttcf" + font.substr(4), "not a TrueType font"},
        {"glyph past its table", Patched("loca", 8, "\x7f\xff"), "glyph 3 lies outside the 'glyf' table"},
        {"instructions past the glyph", Patched("glyf", 12, "\x10\x00"), "glyph 0: point flags run past the glyph"},
        {"component of itself", Patched("glyf", 64 + 12, std::string("\0\x02", 2)), "glyph 2: its components nest too deep"},
        {"no horizontal metrics", Patched("hhea", 34, std::string("\0\0", 2)), "bad number of horizontal metrics"},
        {"flat", Patched("hhea", 4, std::string("\xff\x38", 2)), "the ascent is not above the descent"},
        {"search header", Patched("cmap", 12 + 8, std::string("\0\x08", 2)), "inconsistent search header"},
        {"glyph beyond the count", Patched("cmap", 12 + 30, std::string("\0\x64", 2)), "U+0041 maps to glyph 165"},
        {"unknown map format", Patched("cmap", 12, std::string("\0\x02", 2)), "format 2 is not supported"},
        {"inverted box", Patched("glyf", 34 + 2, "\x7f\x00"), "glyph 1: its bounding box is inverted"},
        {"component moved past 16 bits", Patched("glyf", 64 + 14, "\x7f\x00"), "glyph 2: its components reach beyond 16-bit"},
        // Glyph 1 cut to one contour of a single point off the outline.
        {"lone off-curve point", Patched("glyf", 34 + 10, std::string(5, '\0')), "glyph 1: the last contour is a lone off-curve point"},
    };
    EngineTests::ScopedTempDirectory folder;
    for (auto& c : cases) {
        EXPECT_NE(Problem(c.bytes).find(c.expected), std::string::npos) << c.name << ": " << Problem(c.bytes);
        ScopedLogCapture log;
        // The same file is reused for the cases, so it is emptied first; otherwise the tail of a
        // longer font could remain behind a shorter one.
        std::ofstream(folder / "bad.ttf", std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_FALSE(Font::Load(folder / "bad.ttf")) << c.name;
        EXPECT_EQ(log.Sink().Count(LogLevel::Error, c.expected), 1) << c.name;
    }
}

}  // namespace
