#pragma once
// The JSON form of a run (Resources/<path>.run.json). Every field is written; floats in their
// shortest exact text (FloatText.h), so a run reads back bit for bit; frames and events keep
// their order; an event's "Data" and "PayloadId" are left out when absent ("Data": [] is an
// empty list). Enumerations are written by name. Layout:
//   {"Timeline": {"Version", "HasStartWeapon", "StartWeapon", "Events": [EVENT...],
//                 "DoorsMotions": [{"DoorId", "KilledEnemyId", "KilledEnemyHitRbName",
//                   "KilledEnemyHitPoint", "KilledEnemyHitNormal", "EnemyKillTime",
//                   "Frames": [{"Time", "Position", "Rotation"}...]}...],
//                 "Frames": [FRAME...]},
//    "HasQuestionAtEnd", "EndQuestion": {"Text", "Answers": [{"Text", "Icon", "Color",
//                 "ActiveObjectId", "NextRecord": {"asset": "Runs/..."} or null}...]}}
//   FRAME = {"Index", "Time", "Position": [x, y, z], "Rotation": [x, y, z, w], "CameraRotation",
//            "CameraOffset", "CameraDutch", "BobberParams": {"axisBob", "speed", "amount": [x, y],
//            "cameraRoll": {"isCameraRolling", "rollSpeed", "rollAngle"}},
//            "NoiseParams": {"FrequencyGain", "AmplitudeGain", "ConstantNoise"}}
//   EVENT = {"Time", "Type", "Data": [numbers], "PayloadId": "..."}
// Keys left out of a file keep their defaults; unknown or repeated keys are problems. An
// answer's run is written by its resource path; one made in code (no path) is written as null.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/RecordLoadProblem.h"

namespace Classes::Impl::Gameplay {

class RecordAsset;

/// Finds the run a reference names ("Runs/map01_b"); null with `error` set when it cannot.
using RunResolver = std::function<std::shared_ptr<RecordAsset>(const std::string& path, std::string& error)>;

class RecordAssetJson {
public:
    /// The run in `text`, or null when there is any problem (each with its place, a JSON
    /// pointer or a line and column). Only the structure is checked here.
    static std::shared_ptr<RecordAsset> Read(std::string_view text, const RunResolver& resolve,
                                             std::vector<RecordLoadProblem>& problems);
    static std::string Write(const RecordAsset& asset);
};

}  // namespace Classes::Impl::Gameplay
