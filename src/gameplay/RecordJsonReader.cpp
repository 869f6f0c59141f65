/*
 * Pulls typed values out of JSON text in a single forward pass, without building a tree. Two kinds
 * of error are kept apart: a well-formed value of the wrong kind or range is recorded with its
 * JSON pointer and reading continues, while broken syntax is recorded once with line and column
 * and sets failed, after which the readers return at once. Containers are walked by a Begin call
 * followed by Next calls until one returns false, and the stack named first remembers for each
 * open container whether a comma is due.
 */
#include "gameplay/RecordJsonReader.h"

#include <charconv>
#include <cstring>

#include "gameplay/FloatText.h"

namespace Classes::Impl::Gameplay {
namespace {

// Bounds the recursion of SkipValue, so deeply nested input ends in an error instead of exhausting
// the stack.
constexpr int MaxDepth = 256;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Encodes a code point in one to four bytes: 0xE9 takes the two-byte branch and gives C3 A9.
// Surrogates must be combined or rejected by the caller, since they are not filtered here.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

RecordJsonReader::RecordJsonReader(std::string_view text, std::vector<RecordLoadProblem>& problems_)
    : begin(text.data()), cursor(text.data()), end(text.data() + text.size()), problems(problems_) {}

// Leaves failed unset, so one pass can report several problems.
void RecordJsonReader::Problem(std::string problem) { problems.push_back({Place(), std::move(problem)}); }

// Builds a JSON pointer from the open segments, such as /Timeline/Frames/2/Time with a zero-based
// index. Inside a name "~" becomes "~0" and "/" becomes "~1", so a slash in a key is not taken for
// a separator.
std::string RecordJsonReader::Place() const {
    std::string out;
    for (const Segment& s : place) {
        out += '/';
        if (s.isIndex) {
            out += std::to_string(s.index);
            continue;
        }
        for (char c : s.name) {
            if (c == '~') out += "~0";
            else if (c == '/') out += "~1";
            else out += c;
        }
    }
    return out.empty() ? "/" : out;
}

// Keeps only the first syntax error, as later ones would be consequences of it. The position is
// found by rescanning from the start, which costs nothing until an error occurs. Columns count
// bytes, so a two-byte character advances the column by two.
void RecordJsonReader::SyntaxError(std::string what) {
    if (failed) return;
    failed = true;
    size_t line = 1, column = 1;
    for (const char* p = begin; p < cursor; ++p) {
        if (*p == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    problems.push_back({"line " + std::to_string(line) + ", column " + std::to_string(column),
                        "malformed JSON: " + std::move(what)});
}

void RecordJsonReader::SkipSpace() {
    while (cursor < end && (*cursor == ' ' || *cursor == '\n' || *cursor == '\r' || *cursor == '\t')) ++cursor;
}

// Returns '\0' at the end of the text. A NUL byte inside the text looks the same, so callers that
// must tell them apart compare cursor with end.
char RecordJsonReader::PeekChar() {
    SkipSpace();
    return cursor < end ? *cursor : '\0';
}

bool RecordJsonReader::Expect(char c) {
    if (PeekChar() == c && cursor < end) {
        ++cursor;
        return true;
    }
    SyntaxError(std::string("expected '") + c + "'");
    return false;
}

// Called when the next value is not of the expected kind. If it could start some other value, the
// mismatch is recorded and the value skipped, so reading resumes behind it: "Version": "two" costs
// one problem and the next key is still read. Otherwise the text itself is broken.
void RecordJsonReader::WrongKind(const char* expected) {
    char c = PeekChar();
    // The end is tested first because strchr also matches the terminating '\0' that PeekChar
    // returns there.
    if (cursor >= end || std::strchr("{[\"tfn-0123456789", c) == nullptr) {
        SyntaxError(cursor >= end ? "unexpected end of the text" : "expected a value");
        return;
    }
    Problem(std::string("expected ") + expected);
    Skip();
}

bool RecordJsonReader::BeginObject() {
    if (failed) return false;
    if (PeekChar() != '{') {
        WrongKind("an object");
        return false;
    }
    ++cursor;
    first.push_back(true);
    return true;
}

// Reads up to and including the colon, leaving the cursor before the value, which the caller must
// consume before the next call. False means either that the object was closed or that the text
// failed.
bool RecordJsonReader::NextMember(std::string& out) {
    if (failed) return false;
    char c = PeekChar();
    if (c == '}') {
        ++cursor;
        first.pop_back();
        return false;
    }
    if (!first.back() && !Expect(',')) return false;
    first.back() = false;
    // Also catches a trailing comma: in {"a": 1,} the brace stands where a name is due.
    if (PeekChar() != '"') {
        SyntaxError("expected a member name");
        return false;
    }
    if (!ReadStringToken(out)) return false;
    return Expect(':');
}

bool RecordJsonReader::BeginArray() {
    if (failed) return false;
    if (PeekChar() != '[') {
        WrongKind("an array");
        return false;
    }
    ++cursor;
    first.push_back(true);
    return true;
}

bool RecordJsonReader::NextElement() {
    if (failed) return false;
    if (PeekChar() == ']') {
        ++cursor;
        first.pop_back();
        return false;
    }
    if (!first.back() && !Expect(',')) return false;
    first.back() = false;
    // Reached with ']' only after a comma, since an empty or finished array returned above. This
    // rejects [1,].
    if (PeekChar() == ']') {
        SyntaxError("expected a value after ','");
        return false;
    }
    return true;
}

// Expects the cursor on the opening quote. Plain stretches are appended in one piece and only
// escapes are handled singly. Bytes from 0x80 up are copied unchanged; the unsigned cast in the
// scan keeps them from comparing as negative and being taken for control characters.
bool RecordJsonReader::ReadStringToken(std::string& out) {
    out.clear();
    ++cursor;  // the opening quote
    for (;;) {
        const char* run = cursor;
        while (cursor < end && *cursor != '"' && *cursor != '\\' && static_cast<unsigned char>(*cursor) >= 0x20) ++cursor;
        out.append(run, cursor);
        if (cursor >= end) {
            SyntaxError("unterminated string");
            return false;
        }
        char c = *cursor;
        if (c == '"') {
            ++cursor;
            return true;
        }
        if (c != '\\') {
            SyntaxError("control character in a string");
            return false;
        }
        if (++cursor >= end) {
            SyntaxError("unterminated string");
            return false;
        }
        char e = *cursor++;
        switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                // Moves the cursor only when all four digits are valid.
                auto hex4 = [this](uint32_t& code) {
                    if (end - cursor < 4) return false;
                    code = 0;
                    for (int i = 0; i < 4; ++i) {
                        int h = HexValue(cursor[i]);
                        if (h < 0) return false;
                        code = code * 16 + static_cast<uint32_t>(h);
                    }
                    cursor += 4;
                    return true;
                };
                uint32_t code = 0;
                if (!hex4(code)) {
                    SyntaxError("bad \\u escape");
                    return false;
                }
                if (code >= 0xD800 && code <= 0xDBFF) {
                    uint32_t low = 0;
                    if (end - cursor < 2 || cursor[0] != '\\' || cursor[1] != 'u' || (cursor += 2, !hex4(low)) ||
                        low < 0xDC00 || low > 0xDFFF) {
                        SyntaxError("unpaired surrogate in a \\u escape");
                        return false;
                    }
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    SyntaxError("unpaired surrogate in a \\u escape");
                    return false;
                }
                AppendUtf8(out, code);
                break;
            }
            default: SyntaxError("bad escape in a string"); return false;
        }
    }
}

// Checks the JSON number grammar and returns the token unconverted. A leading zero ends the
// integer part, so 012 yields "0" and the leftover digits fail at the next expected comma. On an
// error the cursor is moved to the offending character first, so that the reported column points
// at it.
std::string_view RecordJsonReader::NumberToken() {
    const char* start = cursor;
    const char* p = cursor;
    if (p < end && *p == '-') ++p;
    if (p < end && *p == '0') {
        ++p;
    } else if (p < end && IsDigit(*p)) {
        while (p < end && IsDigit(*p)) ++p;
    } else {
        cursor = p;
        SyntaxError("bad number");
        return {};
    }
    if (p < end && *p == '.') {
        ++p;
        if (p >= end || !IsDigit(*p)) {
            cursor = p;
            SyntaxError("bad number");
            return {};
        }
        while (p < end && IsDigit(*p)) ++p;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) ++p;
        if (p >= end || !IsDigit(*p)) {
            cursor = p;
            SyntaxError("bad number");
            return {};
        }
        while (p < end && IsDigit(*p)) ++p;
    }
    cursor = p;
    return {start, static_cast<size_t>(p - start)};
}

// Returns false without reporting anything, so callers can try one literal after another. On a
// mismatch only white space has been consumed.
bool RecordJsonReader::TakeLiteral(std::string_view literal) {
    if (failed) return false;
    SkipSpace();
    if (static_cast<size_t>(end - cursor) < literal.size() || std::memcmp(cursor, literal.data(), literal.size()) != 0)
        return false;
    cursor += literal.size();
    return true;
}

bool RecordJsonReader::TakeNull() { return TakeLiteral("null"); }

void RecordJsonReader::Read(float& value) {
    if (failed) return;
    char c = PeekChar();
    // JSON has no literal for non-finite numbers, so they are accepted as strings.
    if (c == '"') {
        std::string text;
        if (!ReadStringToken(text)) return;
        if (!FloatText::ParseNonFinite(text, value))
            Problem("expected a number (or \"NaN\", \"Infinity\", \"-Infinity\")");
        return;
    }
    if (c != '-' && !IsDigit(c)) {
        WrongKind("a number");
        return;
    }
    std::string_view token = NumberToken();
    if (failed) return;
    if (!FloatText::ParseNumber(token, value)) Problem("number outside the float range");
}

void RecordJsonReader::Read(int& value) {
    if (failed) return;
    char c = PeekChar();
    if (c != '-' && !IsDigit(c)) {
        WrongKind("an integer");
        return;
    }
    std::string_view token = NumberToken();
    if (failed) return;
    // Refuses 1.0 and 1e3 as well as 1.5. Without this test from_chars would stop at the point or
    // exponent and quietly return the leading digits.
    if (token.find_first_of(".eE") != std::string_view::npos) {
        Problem("expected an integer");
        return;
    }
    auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    // On overflow from_chars leaves value unchanged, so the earlier value stays in place.
    if (result.ec != std::errc{}) Problem("integer outside the int range");
}

void RecordJsonReader::Read(bool& value) {
    if (failed) return;
    if (TakeLiteral("true")) value = true;
    else if (TakeLiteral("false")) value = false;
    else WrongKind("true or false");
}

void RecordJsonReader::Read(std::string& value) {
    if (failed) return;
    if (PeekChar() != '"') {
        WrongKind("a string");
        return;
    }
    ReadStringToken(value);
}

// Surplus entries are skipped but counted, so four numbers for a three-part vector report
// "expected 3 numbers, found 4". With too few, the remaining slots keep their values.
void RecordJsonReader::ReadFloats(float* values, size_t count) {
    size_t n = 0;
    bool isArray = Array([&](size_t i) {
        if (i < count) Read(values[i]);
        else Skip();
        ++n;
    });
    if (isArray && n != count) Problem("expected " + std::to_string(count) + " numbers, found " + std::to_string(n));
}

// Gives the index of an exact, case-sensitive match. For an unknown name value stays unchanged and
// the message lists the accepted names.
void RecordJsonReader::ReadName(std::span<const std::string_view> names, int& value) {
    if (failed) return;
    if (PeekChar() != '"') {
        WrongKind("a name");
        return;
    }
    std::string text;
    if (!ReadStringToken(text)) return;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) {
            value = static_cast<int>(i);
            return;
        }
    }
    std::string known;
    for (auto n : names) known += (known.empty() ? "" : ", ") + std::string(n);
    Problem("unknown name \"" + text + "\" (expected one of " + known + ")");
}

void RecordJsonReader::ReadFloatList(std::vector<float>& values) {
    values.clear();
    // Each slot is appended as 0 before it is read, so a bad entry leaves a 0 beside its problem.
    Array([&](size_t) { Read(values.emplace_back()); });
}

void RecordJsonReader::Skip() { SkipValue(0); }

// Passes over a value while still checking its syntax, so an ignored part of the text cannot hide
// malformed JSON.
void RecordJsonReader::SkipValue(int depth) {
    if (failed) return;
    if (depth > MaxDepth) {
        SyntaxError("nested too deeply");
        return;
    }
    char c = PeekChar();
    std::string scratch;
    switch (c) {
        case '{':
            ++cursor;
            // SkipValue opens the container itself, so it must push the entry that NextMember pops
            // at the closing brace.
            first.push_back(true);
            while (NextMember(scratch)) SkipValue(depth + 1);
            return;
        case '[':
            ++cursor;
            first.push_back(true);
            while (NextElement()) SkipValue(depth + 1);
            return;
        case '"': ReadStringToken(scratch); return;
        case 't':
        case 'f':
        case 'n':
            // A first letter of t, f or n is only a hint; the whole word has to match.
            if (!TakeLiteral("true") && !TakeLiteral("false") && !TakeLiteral("null")) SyntaxError("expected a value");
            return;
        default:
            if (c == '-' || IsDigit(c)) NumberToken();
            else SyntaxError(cursor >= end ? "unexpected end of the text" : "expected a value");
    }
}

void RecordJsonReader::ExpectEnd() {
    if (failed) return;
    SkipSpace();
    if (cursor != end) SyntaxError("unexpected text after the document");
}

}  // namespace Classes::Impl::Gameplay
