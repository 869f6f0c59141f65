/*
 * Inspects a run that has already been read and appends a problem for each rule it breaks, without
 * changing the run. The three public checks are independent and can be called in any order with
 * the same list. They don't stop at a bad element, so one call can report several; a caller learns
 * the outcome from whether the list grew.
 */
#include "gameplay/RecordAssetCheck.h"

#include <cmath>

#include <fmt/format.h>

#include "gameplay/RecordAsset.h"

namespace Classes::Impl::Gameplay {
namespace {

std::string Place(const char* what, size_t index) { return fmt::format("{} {}", what, index); }

/// Times must be finite and never decrease along a list.
template <typename T>
void CheckTimes(const std::vector<T>& items, const char* what, std::vector<RecordLoadProblem>& problems) {
    // The last element with a finite time. Skipping the others matters because a comparison with
    // NaN is always false: in 1, NaN, 0.5 the third time is still compared with 1 and reported.
    const T* previous = nullptr;
    for (size_t i = 0; i < items.size(); ++i) {
        float time = items[i].Time;
        if (!std::isfinite(time)) {
            problems.push_back({Place(what, i), fmt::format("time {} is not a finite number", time)});
            continue;
        }
        // Equal times are allowed. After a drop the comparison goes on from the lower time, so 0,
        // 5, 1, 2 reports just the 1.
        if (previous && time < previous->Time)
            problems.push_back({Place(what, i), fmt::format("time {} is before the time {} of the {} before it", time,
                                                            previous->Time, what)});
        previous = &items[i];
    }
}

void CheckSlot(const RecordEvent& e, size_t index, int valueCount, const char* valueName,
               std::vector<RecordLoadProblem>& problems) {
    std::string place = Place("event", index);
    std::string type(Engine::EnumName(e.Type));
    if (e.DataCount() != 1) {
        problems.push_back({place, fmt::format("{} needs exactly one Data slot (a {} value), has {}", type, valueName,
                                               e.Data ? std::to_string(e.DataCount()) : std::string("no Data"))});
        // The code below takes slot 0, so it must not run with another count.
        return;
    }
    float slot = (*e.Data)[0];
    int value = RecordEvent::DataInt(slot);
    // The slot is a float that stands for an enumeration value. With a valueCount of 3, slots 0 to
    // 2 pass and 3 fails. NaN is tested on the float itself, because the converted integer no
    // longer shows it.
    if (std::isnan(slot) || value < 0 || value >= valueCount)
        problems.push_back({place, fmt::format("{} Data [{}] is not a {} value", type, slot, valueName)});
}

void CheckGuid(std::string_view guid, const std::string& place, const char* role,
               const std::set<std::string, std::less<>>& guids, std::vector<RecordLoadProblem>& problems) {
    // An empty guid is looked up like any other, so callers must skip it first where the guid is
    // optional. The set's transparent comparison finds a string_view without building a string.
    if (guids.find(guid) == guids.end())
        problems.push_back({place, fmt::format("{} '{}' names no object of the map", role, guid)});
}

}  // namespace

void RecordAssetCheck::Timeline(const RecordAsset& asset, std::vector<RecordLoadProblem>& problems) {
    const RecordTimeline& t = asset.Timeline;
    if (t.Frames.empty()) problems.push_back({"timeline", "the run has no frames"});
    for (size_t i = 0; i < t.Frames.size(); ++i)
        if (t.Frames[i].Index != static_cast<int>(i))
            problems.push_back({Place("frame", i), fmt::format("Index is {}, expected {}", t.Frames[i].Index, i)});
    // Each list is checked on its own; an event later than the last frame is not reported.
    CheckTimes(t.Frames, "frame", problems);
    CheckTimes(t.Events, "event", problems);
}

void RecordAssetCheck::EventData(const RecordAsset& asset, std::vector<RecordLoadProblem>& problems) {
    const auto& events = asset.Timeline.Events;
    for (size_t i = 0; i < events.size(); ++i) {
        // The 3 and the 5 are the numbers of accepted values and must follow their enumerations;
        // the 5 has a twin in WeaponTypeCount of the packed reader.
        if (events[i].Type == RecordEventType::WeaponTrigger) CheckSlot(events[i], i, 3, "WeaponTriggers", problems);
        if (events[i].Type == RecordEventType::WeaponPickup) CheckSlot(events[i], i, 5, "WeaponType", problems);
    }
}

void RecordAssetCheck::Guids(const RecordAsset& asset, const std::set<std::string, std::less<>>& guids,
                             std::vector<RecordLoadProblem>& problems) {
    const RecordTimeline& t = asset.Timeline;
    for (size_t i = 0; i < t.Events.size(); ++i) {
        const RecordEvent& e = t.Events[i];
        std::string place = Place("event", i);
        const std::string& payload = e.Payload();
        switch (e.Type) {
            case RecordEventType::Kick:
                // A kick may name no door, while the used object below is required.
                if (!payload.empty()) CheckGuid(payload, place, "door", guids, problems);
                break;
            case RecordEventType::UseObject: CheckGuid(payload, place, "usable", guids, problems); break;
            case RecordEventType::SlowMotionIn: {
                if (payload.empty()) break;
                size_t start = 0;
                for (;;) {
                    size_t comma = payload.find(',', start);
                    // Splits at commas. For "a,b" the first turn takes "a" and moves start to 2;
                    // the second finds no comma, and substr cuts the oversized length at the end,
                    // giving "b". For "a," the second turn starts exactly at the end, which substr
                    // permits, and reports an empty guid.
                    std::string_view guid = std::string_view(payload).substr(start, comma - start);
                    if (guid.empty()) problems.push_back({place, "empty guid in the enemy list '" + payload + "'"});
                    else CheckGuid(guid, place, "enemy", guids, problems);
                    if (comma == std::string::npos) break;
                    start = comma + 1;
                }
                break;
            }
            // Payloads of the other event types are not looked up.
            default: break;
        }
    }
    for (size_t i = 0; i < t.DoorsMotions.size(); ++i) {
        const DoorBakedMotion& d = t.DoorsMotions[i];
        std::string place = Place("door motion", i);
        CheckGuid(d.DoorId, place, "door", guids, problems);
        // A door motion must name its door, but it need not have killed anyone.
        if (!d.KilledEnemyId.empty()) CheckGuid(d.KilledEnemyId, place, "killed enemy", guids, problems);
    }
    const auto& answers = asset.EndQuestion.Answers;
    // Answers are checked even when HasQuestionAtEnd is false.
    for (size_t i = 0; i < answers.size(); ++i)
        if (!answers[i].ActiveObjectId.empty())
            CheckGuid(answers[i].ActiveObjectId, Place("answer", i), "shown object", guids, problems);
}

}  // namespace Classes::Impl::Gameplay
