/*
 * Turns a run into its packed bytes and back. Write feeds a Packer that appends value after value,
 * and Read pulls the same values in the same order through an Unpacker. The stream carries no
 * field names, so a change to one side needs the matching change on the other and a new format
 * version. The read functions share the Unpacker's position and its ok flag: after the first
 * problem, reads give zeros and the position stays put. SourceOf and SourceIn supply the two
 * fingerprints that tell whether a packed file matches a JSON text.
 */
#include "gameplay/RecordAssetBinary.h"

#include <bit>
#include <cstring>

#include <fmt/format.h>

#include "gameplay/RecordAsset.h"

namespace Classes::Impl::Gameplay {
namespace {

// Values are copied in host byte order without swapping, so a big-endian host would read and write
// different files.
static_assert(std::endian::native == std::endian::little, "the packed run reader assumes a little-endian host");

// Exact size of what Packer::Frame writes: 68 bytes up to CameraDutch, 25 for the bobbing and 9
// for the noise. A new frame field must be added here too.
constexpr size_t FrameSize = 102;
// The minimum sizes count an element with empty strings and lists, where just the 4-byte lengths
// remain. A door motion has three strings (12), two vectors (24), a time (4) and a frame count
// (4): 44 bytes. Too large a value here would reject valid files.
constexpr size_t MinEventSize = 4 + 4 + 1;
constexpr size_t MinDoorSize = 4 * 3 + 12 + 12 + 4 + 4;
constexpr size_t DoorFrameSize = 4 + 12 + 16;
constexpr size_t MinAnswerSize = 4 * 2 + 16 + 4 * 2;
// Enum accepts 0 up to the count minus one, so a value added to an enumeration is refused on
// reading until its count here grows.
constexpr int EventTypeCount = 10;
constexpr int WeaponTypeCount = 5;
constexpr int BobbingAxisCount = 3;

// ---- writing -------------------------------------------------------------------------------

class Packer {
public:
    std::string out;

    // Copies the object's bytes, so T must be trivially copyable. Callers name T explicitly to fix
    // the width in the file whatever the argument's type.
    template <typename T>
    void Raw(T value) {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        out.append(bytes, sizeof(T));
    }
    void U8(bool b) { out += static_cast<char>(b ? 1 : 0); }
    void I32(int v) { Raw<int32_t>(v); }
    void U32(size_t v) { Raw<uint32_t>(static_cast<uint32_t>(v)); }
    void F32(float f) { Raw<float>(f); }
    void Vec(const Engine::Vector3& v) {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }
    void Quat(const Engine::Quaternion& q) {
        F32(q.x);
        F32(q.y);
        F32(q.z);
        F32(q.w);
    }
    void Str(std::string_view s) {
        U32(s.size());
        out.append(s);
    }

    void Frame(const RecordFrame& f) {
        I32(f.Index);
        F32(f.Time);
        Vec(f.Position);
        Quat(f.Rotation);
        Quat(f.CameraRotation);
        Vec(f.CameraOffset);
        F32(f.CameraDutch);
        I32(static_cast<int>(f.BobberParams.axisBob));
        F32(f.BobberParams.speed);
        F32(f.BobberParams.amount.x);
        F32(f.BobberParams.amount.y);
        U8(f.BobberParams.cameraRoll.isCameraRolling);
        F32(f.BobberParams.cameraRoll.rollSpeed);
        F32(f.BobberParams.cameraRoll.rollAngle);
        F32(f.NoiseParams.FrequencyGain);
        F32(f.NoiseParams.AmplitudeGain);
        U8(f.NoiseParams.ConstantNoise);
    }

    void Event(const RecordEvent& e) {
        F32(e.Time);
        I32(static_cast<int>(e.Type));
        // Presence is stored apart from content: an event with an empty Data list sets bit 1 and
        // writes a count of 0, so it does not come back as an event without Data.
        out += static_cast<char>((e.Data ? 1 : 0) | (e.PayloadId ? 2 : 0));
        if (e.Data) {
            U32(e.Data->size());
            for (float f : *e.Data) F32(f);
        }
        if (e.PayloadId) Str(*e.PayloadId);
    }

    void Door(const DoorBakedMotion& d) {
        Str(d.DoorId);
        Str(d.KilledEnemyId);
        Str(d.KilledEnemyHitRbName);
        Vec(d.KilledEnemyHitPoint);
        Vec(d.KilledEnemyHitNormal);
        F32(d.EnemyKillTime);
        U32(d.Frames.size());
        for (const auto& f : d.Frames) {
            F32(f.Time);
            Vec(f.Position);
            Quat(f.Rotation);
        }
    }

    void Answer(const RecordAnswer& a) {
        Str(a.Text);
        Str(a.Icon);
        F32(a.Color.r);
        F32(a.Color.g);
        F32(a.Color.b);
        F32(a.Color.a);
        Str(a.ActiveObjectId);
        // Stores just the path of the next run; its content stays in its own file and is fetched
        // by the resolver on reading.
        Str(a.NextRecord ? a.NextRecord->Path() : std::string());
    }
};

// ---- reading -------------------------------------------------------------------------------

/// Reads values in order; the first problem stops everything after it.
class Unpacker {
public:
    Unpacker(std::string_view bytes_, std::vector<RecordLoadProblem>& problems_) : bytes(bytes_), problems(problems_) {}

    bool ok = true;
    /// What is being read, for problems ("frame 12").
    std::string_view what = "header";
    // SIZE_MAX means that no list element is being read, so the problem names `what` alone.
    size_t whatIndex = SIZE_MAX;

    void Fail(const std::string& problem) {
        // Later failures are mere consequences of the first one, so they are not reported.
        if (!ok) return;
        ok = false;
        std::string where = whatIndex == SIZE_MAX ? fmt::format("{}", what) : fmt::format("{} {}", what, whatIndex);
        problems.push_back({fmt::format("byte {}", pos), fmt::format("{}: {}", where, problem)});
    }
    bool Need(size_t n) {
        // The position moves only after a check against the bytes left, so it cannot pass the end
        // and this subtraction cannot wrap.
        if (ok && bytes.size() - pos < n) Fail("the file ends early");
        return ok;
    }
    size_t Left() const { return bytes.size() - pos; }
    bool AtEnd() const { return pos == bytes.size(); }

    template <typename T>
    T Raw() {
        T value{};
        // On failure the caller gets a zero value and the position stays where the problem was
        // found.
        if (!Need(sizeof(T))) return value;
        std::memcpy(&value, bytes.data() + pos, sizeof(T));
        pos += sizeof(T);
        return value;
    }
    float F32() { return Raw<float>(); }
    int I32() { return Raw<int32_t>(); }
    bool Bool() {
        uint8_t b = Raw<uint8_t>();
        if (b > 1) Fail("a flag is " + std::to_string(b) + ", not 0 or 1");
        return b == 1;
    }
    /// An enumeration value below `count`.
    template <typename E>
    E Enum(int count, const char* name) {
        int v = I32();
        // The cast below also runs for a refused value; the cleared ok flag makes Read drop the
        // whole run.
        if (ok && (v < 0 || v >= count)) Fail(std::string(name) + " " + std::to_string(v) + " is not a known value");
        return static_cast<E>(v);
    }
    /// A count of elements of at least `minSize` bytes each, checked against the bytes left.
    size_t Count(size_t minSize) {
        uint32_t n = Raw<uint32_t>();
        // Tested before the caller resizes, so a corrupt count cannot ask for a huge allocation.
        // Dividing avoids the overflow that n * minSize could have: with 1000 bytes left and
        // 102-byte frames, 9 pass and 10 fail.
        if (ok && minSize > 0 && n > Left() / minSize)
            Fail("a count of " + std::to_string(n) + " does not fit in the " + std::to_string(Left()) + " bytes left");
        return ok ? n : 0;
    }
    void Str(std::string& s) {
        size_t n = Count(1);
        if (!ok) return;
        s.assign(bytes.data() + pos, n);
        pos += n;
    }
    void Vec(Engine::Vector3& v) {
        v.x = F32();
        v.y = F32();
        v.z = F32();
    }
    void Quat(Engine::Quaternion& q) {
        // Separate variables fix the order of the reads; as arguments of one call they could be
        // evaluated in any order.
        float x = F32(), y = F32(), z = F32(), w = F32();
        q = Engine::Quat(x, y, z, w);
    }

private:
    std::string_view bytes;
    std::vector<RecordLoadProblem>& problems;
    size_t pos = 0;
};

void ReadFrame(Unpacker& u, RecordFrame& f) {
    f.Index = u.I32();
    f.Time = u.F32();
    u.Vec(f.Position);
    u.Quat(f.Rotation);
    u.Quat(f.CameraRotation);
    u.Vec(f.CameraOffset);
    f.CameraDutch = u.F32();
    f.BobberParams.axisBob = u.Enum<BobbingAxis>(BobbingAxisCount, "axisBob");
    f.BobberParams.speed = u.F32();
    f.BobberParams.amount.x = u.F32();
    f.BobberParams.amount.y = u.F32();
    f.BobberParams.cameraRoll.isCameraRolling = u.Bool();
    f.BobberParams.cameraRoll.rollSpeed = u.F32();
    f.BobberParams.cameraRoll.rollAngle = u.F32();
    f.NoiseParams.FrequencyGain = u.F32();
    f.NoiseParams.AmplitudeGain = u.F32();
    f.NoiseParams.ConstantNoise = u.Bool();
}

void ReadEvent(Unpacker& u, RecordEvent& e) {
    e.Time = u.F32();
    e.Type = u.Enum<RecordEventType>(EventTypeCount, "event type");
    uint8_t flags = u.Raw<uint8_t>();
    // Only bits 1 and 2 have a meaning. An unknown bit may announce bytes this reader would
    // misplace, so it is an error rather than ignored.
    if (u.ok && flags > 3) u.Fail("event flags " + std::to_string(flags) + " are not known");
    if (u.ok && (flags & 1)) {
        size_t n = u.Count(4);
        auto& data = e.Data.emplace();
        data.resize(n);
        for (float& f : data) f = u.F32();
    }
    // The payload follows Data in the stream, so it can be found only after the whole Data list
    // has been consumed.
    if (u.ok && (flags & 2)) u.Str(e.PayloadId.emplace());
}

void ReadDoor(Unpacker& u, DoorBakedMotion& d) {
    u.Str(d.DoorId);
    u.Str(d.KilledEnemyId);
    u.Str(d.KilledEnemyHitRbName);
    u.Vec(d.KilledEnemyHitPoint);
    u.Vec(d.KilledEnemyHitNormal);
    d.EnemyKillTime = u.F32();
    d.Frames.resize(u.Count(DoorFrameSize));
    for (auto& f : d.Frames) {
        f.Time = u.F32();
        u.Vec(f.Position);
        u.Quat(f.Rotation);
    }
}

void ReadAnswer(Unpacker& u, RecordAnswer& a, const RunResolver& resolve) {
    u.Str(a.Text);
    u.Str(a.Icon);
    a.Color.r = u.F32();
    a.Color.g = u.F32();
    a.Color.b = u.F32();
    a.Color.a = u.F32();
    u.Str(a.ActiveObjectId);
    std::string next;
    u.Str(next);
    // An empty path is valid and leaves NextRecord null.
    if (!u.ok || next.empty()) return;
    std::string error;
    // An answer whose next run cannot be resolved fails the whole run, and so does any named run
    // when no resolver is given. The resolver's own message is preferred if it set one.
    a.NextRecord = resolve ? resolve(next, error) : nullptr;
    if (!a.NextRecord) u.Fail(error.empty() ? "run '" + next + "' could not be loaded" : error);
}

template <typename T, typename F>
void ReadList(Unpacker& u, std::vector<T>& items, size_t minSize, std::string_view what, F&& readOne) {
    // A failed count gives 0, which leaves the list empty and skips the loop. The ok test in the
    // loop stops at the first bad element; the remaining ones keep their default values.
    items.resize(u.Count(minSize));
    for (size_t i = 0; i < items.size() && u.ok; ++i) {
        u.what = what;
        u.whatIndex = i;
        readOne(items[i]);
    }
    // Without this reset, a problem in the fields after the list would be blamed on its last
    // element.
    u.whatIndex = SIZE_MAX;
}

}  // namespace

std::shared_ptr<RecordAsset> RecordAssetBinary::Read(std::string_view bytes, const RunResolver& resolve,
                                                     std::vector<RecordLoadProblem>& problems) {
    Unpacker u(bytes, problems);
    // Tested before anything is consumed, so the problem is placed at byte 0. It also means the
    // four bytes skipped below are present.
    if (!HasMagic(bytes)) {
        u.Fail("not a packed run (no \"RRUN\" at the start)");
        return nullptr;
    }
    u.Raw<uint32_t>();  // the magic
    uint32_t version = u.Raw<uint32_t>();
    if (u.ok && (version < 1 || version > FormatVersion))
        u.Fail("format version " + std::to_string(version) + " is not known (expected 1 to " +
               std::to_string(FormatVersion) + ")");
    // Skipped because the content does not depend on it. The timeline starts at byte 8 in version
    // 1 and at byte 24 in version 2; from there both are read alike.
    if (u.ok && version >= 2) {  // the source, for RecordAssetFiles::Locate
        u.Raw<uint64_t>();
        u.Raw<uint64_t>();
    }
    auto asset = std::make_shared<RecordAsset>();
    RecordTimeline& t = asset->Timeline;
    u.what = "timeline";
    t.Version = u.I32();
    t.HasStartWeapon = u.Bool();
    t.StartWeapon = u.Enum<WeaponType>(WeaponTypeCount, "StartWeapon");
    ReadList(u, t.Frames, FrameSize, "frame", [&](RecordFrame& f) { ReadFrame(u, f); });
    ReadList(u, t.Events, MinEventSize, "event", [&](RecordEvent& e) { ReadEvent(u, e); });
    ReadList(u, t.DoorsMotions, MinDoorSize, "door motion", [&](DoorBakedMotion& d) { ReadDoor(u, d); });
    u.what = "question";
    asset->HasQuestionAtEnd = u.Bool();
    u.Str(asset->EndQuestion.Text);
    ReadList(u, asset->EndQuestion.Answers, MinAnswerSize, "answer",
             [&](RecordAnswer& a) { ReadAnswer(u, a, resolve); });
    u.what = "end";
    // Leftover bytes mean that the reader and the data disagree about the layout, even if each
    // value looked valid.
    if (u.ok && !u.AtEnd()) u.Fail(std::to_string(u.Left()) + " bytes follow the last answer");
    // The run is handed out only if every step succeeded; a partly filled one is dropped here.
    return u.ok ? asset : nullptr;
}

// The stamps are stored in packed files, so any change to this computation makes them disagree
// with the ones already written. A 20-byte text is hashed as two words and then four single bytes.
RecordAssetBinary::Source RecordAssetBinary::SourceOf(std::string_view jsonText) {
    // FNV-1a over 8-byte words, then the tail and the length: fast enough to run on every load.
    constexpr uint64_t Prime = 0x100000001b3ull;
    uint64_t hash = 0xcbf29ce484222325ull;
    size_t i = 0;
    for (; i + 8 <= jsonText.size(); i += 8) {
        uint64_t word;
        // Copied because the text need not be aligned for a 64-bit read.
        std::memcpy(&word, jsonText.data() + i, 8);
        hash = (hash ^ word) * Prime;
    }
    for (; i < jsonText.size(); ++i) hash = (hash ^ static_cast<unsigned char>(jsonText[i])) * Prime;
    hash = (hash ^ jsonText.size()) * Prime;
    // Multiplication carries bits only upwards; this shift lets the high bits affect the low ones
    // as well.
    hash ^= hash >> 29;
    // Zero is reserved for an unknown source, so a hash of 0 becomes 1.
    return {jsonText.size(), hash ? hash : 1};
}

RecordAssetBinary::Source RecordAssetBinary::SourceIn(std::string_view header) {
    Source source{};
    // A header that is too short or lacks the magic gives the zero source, which callers treat as
    // no source.
    if (!HasMagic(header) || header.size() < HeaderSize) return source;
    uint32_t version;
    std::memcpy(&version, header.data() + Magic.size(), sizeof version);
    // In version 1 the bytes from 8 on already belong to the timeline and must not be taken for a
    // source.
    if (version < 2) return source;
    // Fixed offsets: magic at 0, version at 4, size at 8, stamp at 16, which ends at HeaderSize.
    std::memcpy(&source.size, header.data() + 8, sizeof source.size);
    std::memcpy(&source.stamp, header.data() + 16, sizeof source.stamp);
    return source;
}

std::string RecordAssetBinary::Write(const RecordAsset& asset, Source source) {
    Packer p;
    const RecordTimeline& t = asset.Timeline;
    // An estimate that saves reallocations: 1000 frames and 100 events reserve 64 + 102000 + 3200
    // bytes. The string grows by itself if events, doors or texts need more.
    p.out.reserve(64 + t.Frames.size() * FrameSize + t.Events.size() * 32);
    p.out.append(Magic);
    p.Raw<uint32_t>(FormatVersion);
    p.Raw<uint64_t>(source.size);
    p.Raw<uint64_t>(source.stamp);
    p.I32(t.Version);
    p.U8(t.HasStartWeapon);
    p.I32(static_cast<int>(t.StartWeapon));
    p.U32(t.Frames.size());
    for (const auto& f : t.Frames) p.Frame(f);
    p.U32(t.Events.size());
    for (const auto& e : t.Events) p.Event(e);
    p.U32(t.DoorsMotions.size());
    for (const auto& d : t.DoorsMotions) p.Door(d);
    p.U8(asset.HasQuestionAtEnd);
    p.Str(asset.EndQuestion.Text);
    p.U32(asset.EndQuestion.Answers.size());
    for (const auto& a : asset.EndQuestion.Answers) p.Answer(a);
    // A member of a local object is not moved implicitly on return; without the move, the whole
    // buffer would be copied.
    return std::move(p.out);
}

}  // namespace Classes::Impl::Gameplay
