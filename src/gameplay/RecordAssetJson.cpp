/*
 * Turns the JSON text of a run into a RecordAsset and back. AssetReader makes one pass over the
 * text: an object is read against a table of keys, and the index of the matched key selects the
 * field to fill. AssetWriter appends the same layout to a single string with its keys spelled as
 * literals, so a new field has to be added to the table, the reader's switch and the writer
 * together. Problems gather in the caller's list while reading goes on where it can, and Read
 * discards the half-filled asset when the list has grown.
 */
#include "gameplay/RecordAssetJson.h"

#include <cstring>

#include "engine/JsonText.h"
#include "gameplay/FloatText.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/RecordJsonReader.h"

namespace Classes::Impl::Gameplay {
namespace {

using Names = std::span<const std::string_view>;

// The order of these tables is part of the reading code: callbacks receive a key's index, not its
// name. "Timeline" is 0, "HasQuestionAtEnd" is 1 and "EndQuestion" takes the default branch, so a
// key inserted in the middle shifts the cases behind it, and one appended at the end lands in
// default until the old last key gets its own case.
constexpr std::string_view AssetKeys[] = {"Timeline", "HasQuestionAtEnd", "EndQuestion"};
constexpr std::string_view TimelineKeys[] = {"Version", "HasStartWeapon", "StartWeapon", "Events", "DoorsMotions", "Frames"};
constexpr std::string_view FrameKeys[] = {"Index",        "Time",        "Position",     "Rotation",   "CameraRotation",
                                          "CameraOffset", "CameraDutch", "BobberParams", "NoiseParams"};
constexpr std::string_view BobberKeys[] = {"axisBob", "speed", "amount", "cameraRoll"};
constexpr std::string_view RollKeys[] = {"isCameraRolling", "rollSpeed", "rollAngle"};
constexpr std::string_view NoiseKeys[] = {"FrequencyGain", "AmplitudeGain", "ConstantNoise"};
constexpr std::string_view EventKeys[] = {"Time", "Type", "Data", "PayloadId"};
constexpr std::string_view DoorKeys[] = {"DoorId",           "KilledEnemyId",        "KilledEnemyHitRbName",
                                         "KilledEnemyHitPoint", "KilledEnemyHitNormal", "EnemyKillTime", "Frames"};
constexpr std::string_view DoorFrameKeys[] = {"Time", "Position", "Rotation"};
constexpr std::string_view QuestionKeys[] = {"Text", "Answers"};
constexpr std::string_view AnswerKeys[] = {"Text", "Icon", "Color", "ActiveObjectId", "NextRecord"};
constexpr std::string_view ReferenceKeys[] = {"asset"};

// ---- reading -------------------------------------------------------------------------------

class AssetReader {
public:
    // The resolver and the problem list are held by reference, so both must outlive the reader.
    // Read meets this by using the reader within a single statement.
    AssetReader(std::string_view text, const RunResolver& resolve_, std::vector<RecordLoadProblem>& problems)
        : r(text, problems), resolve(resolve_) {}

    void ReadAsset(RecordAsset& a) {
        r.Object(AssetKeys, [&](size_t k) {
            switch (k) {
                case 0: ReadTimeline(a.Timeline); break;
                case 1: r.Read(a.HasQuestionAtEnd); break;
                default: ReadQuestion(a.EndQuestion); break;
            }
        });
        // Without this check a second document or stray text after the closing brace would be
        // ignored.
        r.ExpectEnd();
    }

private:
    // Works through an int because ReadName yields an index into the name list. The enumerators
    // must therefore count up from 0 in the order of their names: "Kick" is at index 3 and
    // RecordEventType::Kick is 3. The int starts from the current value, so an unknown name leaves
    // the field as it was.
    template <typename E>
    void ReadEnum(E& value) {
        int v = static_cast<int>(value);
        r.ReadName(Engine::EnumNameList<E>(), v);
        value = static_cast<E>(v);
    }
    // Writes three floats starting at x, which relies on x, y and z lying next to each other in
    // memory.
    void Read(Engine::Vector3& v) { r.ReadFloats(&v.x, 3); }
    // Goes through an array in x, y, z, w order, seeded with the present components, so a list
    // that is too short keeps the old values for the rest. The length mismatch is still reported.
    void Read(Engine::Quaternion& q) {
        float f[4] = {q.x, q.y, q.z, q.w};
        r.ReadFloats(f, 4);
        q = Engine::Quat(f[0], f[1], f[2], f[3]);
    }

    // List items are appended first and filled in place, which keeps the order of the text and
    // lets missing keys fall back to the item's defaults. The reference from emplace_back is used
    // only until that item is read, before the next append can move the vector's storage.
    void ReadTimeline(RecordTimeline& t) {
        r.Object(TimelineKeys, [&](size_t k) {
            switch (k) {
                case 0: r.Read(t.Version); break;
                case 1: r.Read(t.HasStartWeapon); break;
                case 2: ReadEnum(t.StartWeapon); break;
                case 3: r.Array([&](size_t) { ReadEvent(t.Events.emplace_back()); }); break;
                case 4: r.Array([&](size_t) { ReadDoor(t.DoorsMotions.emplace_back()); }); break;
                default: r.Array([&](size_t) { ReadFrame(t.Frames.emplace_back()); }); break;
            }
        });
    }

    // Index is taken as written and is not compared here with the frame's place in the list.
    void ReadFrame(RecordFrame& f) {
        r.Object(FrameKeys, [&](size_t k) {
            switch (k) {
                case 0: r.Read(f.Index); break;
                case 1: r.Read(f.Time); break;
                case 2: Read(f.Position); break;
                case 3: Read(f.Rotation); break;
                case 4: Read(f.CameraRotation); break;
                case 5: Read(f.CameraOffset); break;
                case 6: r.Read(f.CameraDutch); break;
                case 7: ReadBobber(f.BobberParams); break;
                default: ReadNoise(f.NoiseParams); break;
            }
        });
    }

    void ReadBobber(CameraBobberParams& b) {
        r.Object(BobberKeys, [&](size_t k) {
            switch (k) {
                case 0: ReadEnum(b.axisBob); break;
                case 1: r.Read(b.speed); break;
                case 2: r.ReadFloats(&b.amount.x, 2); break;
                default:
                    // j follows the order of RollKeys, separately from k, which follows
                    // BobberKeys.
                    r.Object(RollKeys, [&](size_t j) {
                        if (j == 0) r.Read(b.cameraRoll.isCameraRolling);
                        else if (j == 1) r.Read(b.cameraRoll.rollSpeed);
                        else r.Read(b.cameraRoll.rollAngle);
                    });
            }
        });
    }

    void ReadNoise(CameraNoiseParams& n) {
        r.Object(NoiseKeys, [&](size_t k) {
            if (k == 0) r.Read(n.FrequencyGain);
            else if (k == 1) r.Read(n.AmplitudeGain);
            else r.Read(n.ConstantNoise);
        });
    }

    void ReadEvent(RecordEvent& e) {
        r.Object(EventKeys, [&](size_t k) {
            switch (k) {
                case 0: r.Read(e.Time); break;
                case 1: ReadEnum(e.Type); break;
                case 2:
                    // Null is tested before emplace because emplace already makes the optional
                    // present. So null leaves Data absent, while [] gives a present list with no
                    // slots.
                    if (!r.TakeNull()) r.ReadFloatList(e.Data.emplace());
                    break;
                default:
                    // Same rule as for Data: null stays absent, and "" becomes a present but empty
                    // id.
                    if (!r.TakeNull()) r.Read(e.PayloadId.emplace());
                    break;
            }
        });
    }

    void ReadDoor(DoorBakedMotion& d) {
        r.Object(DoorKeys, [&](size_t k) {
            switch (k) {
                case 0: r.Read(d.DoorId); break;
                case 1: r.Read(d.KilledEnemyId); break;
                case 2: r.Read(d.KilledEnemyHitRbName); break;
                case 3: Read(d.KilledEnemyHitPoint); break;
                case 4: Read(d.KilledEnemyHitNormal); break;
                case 5: r.Read(d.EnemyKillTime); break;
                default:
                    // Door frames are small enough to be read inline; here too the entry exists
                    // before its keys are read, and j follows DoorFrameKeys.
                    r.Array([&](size_t) {
                        auto& f = d.Frames.emplace_back();
                        r.Object(DoorFrameKeys, [&](size_t j) {
                            if (j == 0) r.Read(f.Time);
                            else if (j == 1) Read(f.Position);
                            else Read(f.Rotation);
                        });
                    });
            }
        });
    }

    void ReadQuestion(RecordQuestion& q) {
        r.Object(QuestionKeys, [&](size_t k) {
            if (k == 0) r.Read(q.Text);
            else r.Array([&](size_t) { ReadAnswer(q.Answers.emplace_back()); });
        });
    }

    void ReadAnswer(RecordAnswer& a) {
        r.Object(AnswerKeys, [&](size_t k) {
            switch (k) {
                case 0: r.Read(a.Text); break;
                case 1: r.Read(a.Icon); break;
                // Fills four consecutive floats starting at r, so the colour's members must be
                // adjacent in memory.
                case 2: r.ReadFloats(&a.Color.r, 4); break;
                case 3: r.Read(a.ActiveObjectId); break;
                default: ReadReference(a.NextRecord); break;
            }
        });
    }

    // Reads the link from an answer to its follow-up run. Null leaves the target untouched, and an
    // object must give a non-empty path. The linked run is resolved during this read, so a link
    // that cannot be resolved adds a problem and makes the whole enclosing run fail to load.
    void ReadReference(std::shared_ptr<RecordAsset>& target) {
        if (r.TakeNull()) return;
        std::string path;
        bool given = false;
        bool isObject = r.Object(ReferenceKeys, [&](size_t) {
            r.Read(path);
            given = true;
        });
        // The cause has already been reported in both cases. Leaving here avoids a second message
        // about the same value and avoids resolving a path taken from broken text.
        if (!isObject || r.Failed()) return;
        if (!given || path.empty()) {
            r.Problem("expected {\"asset\": \"path of a run\"} or null");
            return;
        }
        std::string error;
        // Calling an empty std::function would throw, so a missing resolver is treated as a run
        // that could not be found. The resolver's own error text is preferred, and the general
        // message is used only when it left none.
        target = resolve ? resolve(path, error) : nullptr;
        if (!target) r.Problem(error.empty() ? "run '" + path + "' could not be loaded" : error);
    }

    RecordJsonReader r;
    const RunResolver& resolve;
};

// ---- writing -------------------------------------------------------------------------------

class AssetWriter {
public:
    std::string out;

    void WriteAsset(const RecordAsset& a) {
        out += "{\n  \"Timeline\": ";
        WriteTimeline(a.Timeline);
        out += ",\n  \"HasQuestionAtEnd\": ";
        Bool(a.HasQuestionAtEnd);
        out += ",\n  \"EndQuestion\": ";
        WriteQuestion(a.EndQuestion);
        out += "\n}\n";
    }

private:
    void Bool(bool b) { out += b ? "true" : "false"; }
    void Float(float f) { FloatText::AppendJson(out, f); }
    void Int(int i) { out += std::to_string(i); }
    // Writes the numbers on one line, as in [1, 2, 3]. With n of 0 the pointer is not read and the
    // result is [], which is how a present but empty Data list is stored.
    void Floats(const float* f, size_t n) {
        out += '[';
        for (size_t i = 0; i < n; ++i) {
            if (i) out += ", ";
            Float(f[i]);
        }
        out += ']';
    }
    void Vector(const Engine::Vector3& v) { Floats(&v.x, 3); }
    void Quat(const Engine::Quaternion& q) {
        const float f[4] = {q.x, q.y, q.z, q.w};
        Floats(f, 4);
    }
    // Stores the name rather than the number; ReadEnum later looks the name up to get the value
    // back.
    template <typename E>
    void Enum(E value) {
        String(Engine::EnumName(value));
    }
    void String(std::string_view s) { Engine::AppendJsonString(out, s); }
    void Key(std::string_view k) {
        String(k);
        out += ": ";
    }
    /// The key of a field that follows another in the same object.
    void NextKey(std::string_view k) {
        out += ", ";
        Key(k);
    }
    // Writes one item per line, each preceded by indent, with the closing bracket two columns
    // further left. An empty list becomes [] on the same line.
    template <typename T, typename F>
    void List(const std::vector<T>& items, const char* indent, F&& writeItem) {
        if (items.empty()) {
            out += "[]";
            return;
        }
        out += '[';
        for (size_t i = 0; i < items.size(); ++i) {
            out += i ? ",\n" : "\n";
            out += indent;
            writeItem(items[i]);
        }
        out += '\n';
        // Drops two characters from the indent: items indented by 6 spaces get their bracket at
        // column 4. The indent must hold at least two characters, or the unsigned subtraction
        // would wrap around.
        out.append(indent, std::strlen(indent) - 2);
        out += ']';
    }

    void WriteTimeline(const RecordTimeline& t) {
        out += "{\n    \"Version\": ";
        Int(t.Version);
        out += ",\n    \"HasStartWeapon\": ";
        Bool(t.HasStartWeapon);
        out += ",\n    \"StartWeapon\": ";
        Enum(t.StartWeapon);
        out += ",\n    \"Events\": ";
        List(t.Events, "      ", [&](const RecordEvent& e) { WriteEvent(e); });
        out += ",\n    \"DoorsMotions\": ";
        List(t.DoorsMotions, "      ", [&](const DoorBakedMotion& d) { WriteDoor(d); });
        out += ",\n    \"Frames\": ";
        List(t.Frames, "      ", [&](const RecordFrame& f) { WriteFrame(f); });
        out += "\n  }";
    }

    // Puts a whole frame on one line, in the key order of FrameKeys. The braces of nested objects
    // are part of the literals, so moving a field means checking which literal closes which
    // object.
    void WriteFrame(const RecordFrame& f) {
        out += "{\"Index\": ";
        Int(f.Index);
        out += ", \"Time\": ";
        Float(f.Time);
        out += ", \"Position\": ";
        Vector(f.Position);
        out += ", \"Rotation\": ";
        Quat(f.Rotation);
        out += ", \"CameraRotation\": ";
        Quat(f.CameraRotation);
        out += ", \"CameraOffset\": ";
        Vector(f.CameraOffset);
        out += ", \"CameraDutch\": ";
        Float(f.CameraDutch);
        const CameraBobberParams& b = f.BobberParams;
        out += ", \"BobberParams\": {\"axisBob\": ";
        Enum(b.axisBob);
        out += ", \"speed\": ";
        Float(b.speed);
        out += ", \"amount\": ";
        Floats(&b.amount.x, 2);
        out += ", \"cameraRoll\": {\"isCameraRolling\": ";
        Bool(b.cameraRoll.isCameraRolling);
        out += ", \"rollSpeed\": ";
        Float(b.cameraRoll.rollSpeed);
        out += ", \"rollAngle\": ";
        Float(b.cameraRoll.rollAngle);
        // The first two braces close cameraRoll and then BobberParams.
        out += "}}, \"NoiseParams\": {\"FrequencyGain\": ";
        Float(f.NoiseParams.FrequencyGain);
        out += ", \"AmplitudeGain\": ";
        Float(f.NoiseParams.AmplitudeGain);
        out += ", \"ConstantNoise\": ";
        Bool(f.NoiseParams.ConstantNoise);
        // Closes NoiseParams and then the frame itself.
        out += "}}";
    }

    void WriteEvent(const RecordEvent& e) {
        out += "{\"Time\": ";
        Float(e.Time);
        out += ", \"Type\": ";
        Enum(e.Type);
        // Tests whether the optional is present, not whether the list has items. An absent list
        // writes no key and reads back as absent, so the difference from [] survives a round trip.
        if (e.Data) {
            out += ", \"Data\": ";
            Floats(e.Data->data(), e.Data->size());
        }
        if (e.PayloadId) {
            out += ", \"PayloadId\": ";
            String(*e.PayloadId);
        }
        out += '}';
    }

    void WriteDoor(const DoorBakedMotion& d) {
        out += '{';
        Key("DoorId");
        String(d.DoorId);
        NextKey("KilledEnemyId");
        String(d.KilledEnemyId);
        NextKey("KilledEnemyHitRbName");
        String(d.KilledEnemyHitRbName);
        NextKey("KilledEnemyHitPoint");
        Vector(d.KilledEnemyHitPoint);
        NextKey("KilledEnemyHitNormal");
        Vector(d.KilledEnemyHitNormal);
        NextKey("EnemyKillTime");
        Float(d.EnemyKillTime);
        // The door's frames start on a new line at 8 spaces and their items stand at 10, so List
        // puts the closing bracket back under the "Frames" key.
        out += ",\n        \"Frames\": ";
        List(d.Frames, "          ", [&](const DoorBakedMotion::DoorBakedFrame& f) {
            out += "{\"Time\": ";
            Float(f.Time);
            out += ", \"Position\": ";
            Vector(f.Position);
            out += ", \"Rotation\": ";
            Quat(f.Rotation);
            out += '}';
        });
        out += '}';
    }

    void WriteQuestion(const RecordQuestion& q) {
        out += "{\"Text\": ";
        String(q.Text);
        out += ", \"Answers\": ";
        List(q.Answers, "    ", [&](const RecordAnswer& a) {
            out += "{\"Text\": ";
            String(a.Text);
            out += ", \"Icon\": ";
            String(a.Icon);
            out += ", \"Color\": ";
            Floats(&a.Color.r, 4);
            out += ", \"ActiveObjectId\": ";
            String(a.ActiveObjectId);
            out += ", \"NextRecord\": ";
            // The pointer is checked before Path() is called. Only the path is stored, not the
            // linked run's content, so a link to a run without a path is lost after writing and
            // reading back.
            if (a.NextRecord && !a.NextRecord->Path().empty()) {
                out += "{\"asset\": ";
                String(a.NextRecord->Path());
                out += '}';
            } else {
                out += "null";
            }
            out += '}';
        });
        out += '}';
    }
};

}  // namespace

std::shared_ptr<RecordAsset> RecordAssetJson::Read(std::string_view text, const RunResolver& resolve,
                                                   std::vector<RecordLoadProblem>& problems) {
    auto asset = std::make_shared<RecordAsset>();
    // The list may already hold problems from earlier reads, so success means that its size did
    // not change, not that it is empty. With 2 entries on arrival, the asset is returned if there
    // are still 2 afterwards.
    size_t before = problems.size();
    AssetReader(text, resolve, problems).ReadAsset(*asset);
    if (problems.size() != before) return nullptr;
    return asset;
}

std::string RecordAssetJson::Write(const RecordAsset& asset) {
    AssetWriter writer;
    // A size estimate that saves repeated reallocation: 1000 frames and 10 events reserve 512 +
    // 420000 + 640 = 421152 bytes. It is not a limit, and the string grows if doors, answers or
    // long ids need more.
    writer.out.reserve(512 + asset.Timeline.Frames.size() * 420 + asset.Timeline.Events.size() * 64);
    writer.WriteAsset(asset);
    // The move is needed because out is a member of a local object, which a plain return would
    // copy.
    return std::move(writer.out);
}

}  // namespace Classes::Impl::Gameplay
