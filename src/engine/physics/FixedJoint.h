#pragma once
// Holds the two bodies in the relative pose they had when the joint was built.
#include "engine/physics/Joint.h"

namespace Engine {

class FixedJoint final : public Joint {
    RAILSHOT_TYPE(FixedJoint, "Engine.FixedJoint")

public:
    Kind kind() const override { return Kind::Fixed; }
};

}  // namespace Engine
