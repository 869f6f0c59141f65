/*
 * Splits marked-up text into runs of one size and colour, and counts and cuts such runs by code
 * point. Parse keeps a stack of sizes and one of colours whose tops style the text being gathered,
 * and closes the current run before either stack changes. Truncate and Length work on finished
 * runs, so tags do not count as characters, and both use PrefixBytes to step over whole UTF-8
 * sequences.
 */
#include "engine/render/RichText.h"

#include <charconv>

namespace Engine {
namespace {

bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.size() != 7 && hex.size() != 9) return false;
    if (hex[0] != '#') return false;
    unsigned value = 0;
    auto r = std::from_chars(hex.data() + 1, hex.data() + hex.size(), value, 16);
    // A character that is not a hexadecimal digit stops the parse early, so #12345G is refused,
    // with out left untouched.
    if (r.ec != std::errc() || r.ptr != hex.data() + hex.size()) return false;
    // Six digits become eight with full alpha: FF8000 turns into FF8000FF, which reads as about 1,
    // 0.5, 0, 1.
    if (hex.size() == 7) value = (value << 8) | 0xFF;
    out = Color(float((value >> 24) & 0xFF) / 255, float((value >> 16) & 0xFF) / 255, float((value >> 8) & 0xFF) / 255,
                float(value & 0xFF) / 255);
    return true;
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, float size, Color color) {
    std::vector<TextRun> runs;
    // The bottom entries are the caller's style and are not popped, so back() is valid throughout;
    // a closing tag with nothing open is shown as text.
    std::vector<float> sizes{size};
    std::vector<Color> colors{color};
    std::string current;
    auto flush = [&] {
        if (!current.empty()) runs.push_back({current, sizes.back(), colors.back()});
        current.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, end - i - 1);
                bool handled = true;
                float value = 0;
                Color c;
                if (tag.starts_with("size=") &&
                    std::from_chars(tag.data() + 5, tag.data() + tag.size(), value).ec == std::errc() && value > 0) {
                    flush();
                    sizes.push_back(value);
                } else if (tag == "/size" && sizes.size() > 1) {
                    flush();
                    sizes.pop_back();
                } else if (tag.starts_with("color=") && ParseHexColor(tag.substr(6), c)) {
                    flush();
                    // Keeps the caller's fade: a tag alpha of 0.5 inside text at 0.5 gives 0.25.
                    c.a *= color.a;
                    colors.push_back(c);
                } else if (tag == "/color" && colors.size() > 1) {
                    flush();
                    colors.pop_back();
                } else if (tag != "b" && tag != "/b" && tag != "i" && tag != "/i") {
                    handled = false;
                }
                if (handled) {
                    i = end + 1;
                    continue;
                }
            }
        }
        // Only one byte is taken after a failed tag, so a real tag that ends at the same closing
        // bracket is still found.
        current += text[i++];
    }
    flush();
    return runs;
}

namespace {
/// Bytes of the first `count` UTF-8 code points of `text` (all of it when shorter).
size_t PrefixBytes(const std::string& text, size_t count, size_t& taken) {
    size_t i = 0;
    taken = 0;
    while (i < text.size() && taken < count) {
        // One lead byte, then its continuation bytes (10xxxxxx), so a two-byte character counts
        // once and is not split.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        ++taken;
    }
    return i;
}
}  // namespace

std::vector<TextRun> RichText::Truncate(const std::vector<TextRun>& runs, size_t characters) {
    std::vector<TextRun> out;
    for (const TextRun& run : runs) {
        if (characters == 0) break;
        size_t taken = 0;
        size_t bytes = PrefixBytes(run.text, characters, taken);
        out.push_back({run.text.substr(0, bytes), run.size, run.color});
        characters -= taken;
    }
    return out;
}

size_t RichText::Length(const std::vector<TextRun>& runs) {
    size_t total = 0;
    for (const TextRun& run : runs) {
        size_t taken = 0;
        PrefixBytes(run.text, SIZE_MAX, taken);
        total += taken;
    }
    return total;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (auto& run : Parse(text, 1, Color::White())) out += run.text;
    return out;
}

}  // namespace Engine
