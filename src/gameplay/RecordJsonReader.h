#pragma once
// A strict JSON reader for run files that walks the text in order without building a tree
// (a two-hour run is megabytes of numbers). Numbers are read from their text, floats bit for
// bit. A syntax error stops reading with one problem at its line and column; a value of the
// wrong kind is a problem at its place (a JSON pointer) and is skipped.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/RecordLoadProblem.h"

namespace Classes::Impl::Gameplay {

class RecordJsonReader {
public:
    RecordJsonReader(std::string_view text, std::vector<RecordLoadProblem>& problems);

    /// A syntax error has stopped reading.
    bool Failed() const { return failed; }

    /// Walks the members of an object: `onMember(index)` is called with the position of each
    /// key in `names` (at most 64) and must read (or skip) its value; unknown and repeated
    /// keys are problems. False when the value is not an object.
    template <typename OnMember>
    bool Object(std::span<const std::string_view> names, OnMember&& onMember);
    /// Walks the elements of an array: `onElement(index)` reads each. False when not an array.
    template <typename OnElement>
    bool Array(OnElement&& onElement);
    /// Whether the next value is null (then consumed).
    bool TakeNull();

    void Read(float& value);
    void Read(int& value);
    void Read(bool& value);
    void Read(std::string& value);
    /// A fixed number of floats in an array, e.g. a vector or a quaternion.
    void ReadFloats(float* values, size_t count);
    /// An enumeration by name.
    void ReadName(std::span<const std::string_view> names, int& value);
    /// An array of floats of any length.
    void ReadFloatList(std::vector<float>& values);

    void Skip();
    /// Call once the top-level value has been read: only white space may follow.
    void ExpectEnd();

    void Problem(std::string problem);

private:
    bool BeginObject();
    bool NextMember(std::string& key);
    bool BeginArray();
    bool NextElement();
    bool ReadStringToken(std::string& out);
    bool TakeLiteral(std::string_view literal);
    std::string_view NumberToken();
    void SkipValue(int depth);
    void SkipSpace();
    bool Expect(char c);
    char PeekChar();
    void SyntaxError(std::string what);
    std::string Place() const;
    void PushName(std::string_view name) { place.push_back({name, 0, false}); }
    void PushIndex(size_t index) { place.push_back({{}, index, true}); }
    void Pop() { place.pop_back(); }
    void WrongKind(const char* expected);

    struct Segment {
        std::string_view name;
        size_t index;
        bool isIndex;
    };

    const char* begin;
    const char* cursor;
    const char* end;
    std::vector<RecordLoadProblem>& problems;
    std::vector<Segment> place;
    std::string key;  // reused buffer for member names
    std::string unknownKey;
    bool failed = false;
    // Per nesting level: whether the next member or element is the first one.
    std::vector<bool> first;
};

template <typename OnMember>
bool RecordJsonReader::Object(std::span<const std::string_view> names, OnMember&& onMember) {
    if (!BeginObject()) return false;
    uint64_t seen = 0;
    size_t guess = 0;
    while (NextMember(key)) {
        // Members usually come in the written order: try the next expected name first.
        size_t found = names.size();
        for (size_t n = 0; n < names.size(); ++n) {
            size_t i = (guess + n) % names.size();
            if (names[i] == key) {
                found = i;
                break;
            }
        }
        if (found == names.size()) {
            unknownKey = key;
            PushName(unknownKey);
            Problem("unknown key");
            Skip();
            Pop();
            continue;
        }
        PushName(names[found]);
        if (seen & (uint64_t{1} << found)) {
            Problem("repeated key");
            Skip();
        } else {
            seen |= uint64_t{1} << found;
            onMember(found);
        }
        Pop();
        guess = found + 1;
        if (failed) return false;
    }
    return !failed;
}

template <typename OnElement>
bool RecordJsonReader::Array(OnElement&& onElement) {
    if (!BeginArray()) return false;
    for (size_t i = 0; NextElement(); ++i) {
        PushIndex(i);
        onElement(i);
        Pop();
        if (failed) return false;
    }
    return !failed;
}

}  // namespace Classes::Impl::Gameplay
