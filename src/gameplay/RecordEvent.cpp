/*
 * Gives typed access to an event's optional float slots and payload text, and fills them in for
 * slow-motion and kick events. Reads tolerate absent data by returning a fallback. The setters
 * replace Data or PayloadId as a whole, and two of them first check the event's type.
 */
#include "gameplay/RecordEvent.h"

#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "gameplay/Enemy.h"

namespace Classes::Impl::Gameplay {

// The static string lets the function return a reference that stays valid when there is no
// payload.
const std::string& RecordEvent::Payload() const {
    static const std::string empty;
    return PayloadId ? *PayloadId : empty;
}

int RecordEvent::DataInt(float value) {
    if (std::isnan(value)) return 0;
    // Saturate before converting: out-of-range float-to-int conversion is undefined.
    constexpr float limit = 2147483648.0f;  // 2^31
    // 2^31 itself does not fit an int, so the upper test includes the limit. -2^31 does fit, so
    // the lower test excludes it.
    if (value >= limit) return std::numeric_limits<int>::max();
    if (value < -limit) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int RecordEvent::DataIntAt(size_t index, int fallback) const {
    return index < DataCount() ? DataInt((*Data)[index]) : fallback;
}

void RecordEvent::SetSlowMoData(std::optional<int> targetKills, std::optional<float> customSmooth) {
    // Both slots are computed before Data is replaced, because each may fall back to its old
    // value.
    float kills = targetKills ? static_cast<float>(*targetKills) : static_cast<float>(DataIntAt(0, 0));
    float smooth = customSmooth ? *customSmooth : (DataCount() >= 2 ? (*Data)[1] : 0.0f);
    Data = std::vector<float>{kills, smooth};
}

void RecordEvent::SetSlowMoEnemyIds(const std::vector<const Enemy*>& enemies) {
    if (Type != RecordEventType::SlowMotionIn) {
        Engine::Log::Warning("Type != RecordEventType.SlowMotionIn");
        return;
    }
    std::string ids;
    bool first = true;
    for (const Enemy* enemy : enemies) {
        if (!enemy) continue;
        // Counts written ids, not positions, so a leading null entry leaves no stray comma.
        if (!first) ids += ',';
        ids += enemy->Guid();
        first = false;
    }
    PayloadId = std::move(ids);
    Engine::Log::Info("Set enemies {}", *PayloadId);
}

void RecordEvent::SetAutoKick(bool autoKick) {
    if (Type != RecordEventType::Kick) {
        Engine::Log::Warning("Type != RecordEventType.Kick");
        return;
    }
    Data = std::vector<float>{autoKick ? 1.0f : 0.0f};
}

bool RecordEvent::ValidateEvent(bool /*drawGui*/) const {
    return Type != RecordEventType::SlowMotionIn || !Payload().empty();
}

}  // namespace Classes::Impl::Gameplay
