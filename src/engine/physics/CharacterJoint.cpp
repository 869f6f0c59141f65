/*
 * Stores the swing axis and angle limits; both setters end in Changed, which rebuilds the joint
 * when it is in a world.
 */
#include "engine/physics/CharacterJoint.h"

#include <algorithm>

namespace Engine {

void CharacterJoint::SetSwingAxis(Vector3 value) {
    swingAxis_ = value;
    Changed();
}

void CharacterJoint::SetLimits(float lowTwist, float highTwist, float swing1, float swing2) {
    // Reversed twist limits are sorted before clamping: 70 and -200 give low -180 and high 70.
    lowTwistLimit_ = std::clamp(std::min(lowTwist, highTwist), -180.0f, 180.0f);
    highTwistLimit_ = std::clamp(std::max(lowTwist, highTwist), -180.0f, 180.0f);
    swing1Limit_ = std::clamp(swing1, 0.0f, 180.0f);
    swing2Limit_ = std::clamp(swing2, 0.0f, 180.0f);
    Changed();
}

void CharacterJoint::Visit(FieldVisitor& v) {
    Joint::Visit(v);
    v("swingAxis", swingAxis_);
    v("lowTwistLimit", lowTwistLimit_);
    v("highTwistLimit", highTwistLimit_);
    v("swing1Limit", swing1Limit_);
    v("swing2Limit", swing2Limit_);
}

}  // namespace Engine
