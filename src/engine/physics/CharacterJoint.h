#pragma once
// A ball joint with limits, for ragdolls: twist about `axis` between the low and high twist
// limits, swing about `swingAxis` within +-swing1Limit and about their common normal within
// +-swing2Limit. Degrees (spans below 1 degree are taken as 1); the anchor point does not move.
#include "engine/physics/Joint.h"

namespace Engine {

class CharacterJoint final : public Joint {
    RAILSHOT_TYPE(CharacterJoint, "Engine.CharacterJoint")

public:
    Kind kind() const override { return Kind::Character; }

    Vector3 swingAxis() const { return swingAxis_; }
    void SetSwingAxis(Vector3 value);
    float lowTwistLimit() const { return lowTwistLimit_; }
    float highTwistLimit() const { return highTwistLimit_; }
    float swing1Limit() const { return swing1Limit_; }
    float swing2Limit() const { return swing2Limit_; }
    /// Twist limits within [-180, 180] with low <= high; swing limits within [0, 180].
    void SetLimits(float lowTwist, float highTwist, float swing1, float swing2);

    void Visit(FieldVisitor& v) override;

private:
    Vector3 swingAxis_{0, 1, 0};
    float lowTwistLimit_ = -20;
    float highTwistLimit_ = 70;
    float swing1Limit_ = 40;
    float swing2Limit_ = 0;
};

}  // namespace Engine
