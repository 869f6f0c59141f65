#pragma once
// The packed form of a run (Resources/<path>.run), written from the JSON form by
// `railshot run-pack`. Little-endian, floats as their IEEE bits:
//   "RRUN"  u32 format version (2), source: u64 byte count and u64 stamp (SourceOf) of the JSON
//     text it was packed from (both 0: none; version 1 files have no source and are still read)
//   timeline: i32 Version, u8 HasStartWeapon, i32 StartWeapon,
//     u32 frame count, frames of 102 bytes: i32 Index, f32 Time, f32[3] Position,
//       f32[4] Rotation (x, y, z, w), f32[4] CameraRotation, f32[3] CameraOffset, f32 CameraDutch,
//       i32 axisBob, f32 speed, f32[2] amount, u8 isCameraRolling, f32 rollSpeed, f32 rollAngle,
//       f32 FrequencyGain, f32 AmplitudeGain, u8 ConstantNoise
//     u32 event count, events: f32 Time, i32 Type, u8 flags (1: Data present, 2: PayloadId
//       present), [u32 n, f32[n] Data], [string PayloadId]
//     u32 door motion count, motions: string DoorId, string KilledEnemyId,
//       string KilledEnemyHitRbName, f32[3] KilledEnemyHitPoint, f32[3] KilledEnemyHitNormal,
//       f32 EnemyKillTime, u32 n, n × (f32 Time, f32[3] Position, f32[4] Rotation)
//   u8 HasQuestionAtEnd, string question Text, u32 answer count, answers: string Text,
//     string Icon, f32[4] Color, string ActiveObjectId, string NextRecord path ("" = none)
// string = u32 byte count + bytes. Booleans are 0 or 1; nothing may follow the last answer.
// Every count is checked against the bytes left, so a truncated or corrupt file is reported,
// never read past its end.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/RecordAssetJson.h"

namespace Classes::Impl::Gameplay {

class RecordAssetBinary {
public:
    static constexpr std::string_view Magic = "RRUN";
    static constexpr uint32_t FormatVersion = 2;
    static constexpr size_t HeaderSize = 24;

    /// The JSON text a packed run was written from; value-initialised: none.
    struct Source {
        uint64_t size;
        uint64_t stamp;  // 0: unknown
        bool operator==(const Source&) const = default;
    };

    /// Whether `bytes` start like a packed run.
    static bool HasMagic(std::string_view bytes) { return bytes.substr(0, Magic.size()) == Magic; }
    /// The run in `bytes`, or null after the first problem (its place is "byte N").
    static std::shared_ptr<RecordAsset> Read(std::string_view bytes, const RunResolver& resolve,
                                             std::vector<RecordLoadProblem>& problems);
    /// The packed bytes, with the JSON text the run was read from, if any.
    static std::string Write(const RecordAsset& asset, Source source = {});

    /// The source of a run's JSON text; its stamp is a fingerprint of the text (never 0), so
    /// a packed file whose source matches the JSON file beside it holds that file's run.
    static Source SourceOf(std::string_view jsonText);
    /// The source in the first HeaderSize bytes of a packed run; a zero stamp when none.
    static Source SourceIn(std::string_view header);
};

}  // namespace Classes::Impl::Gameplay
