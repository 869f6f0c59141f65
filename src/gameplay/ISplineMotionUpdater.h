#pragma once
// Takes the poses a spline follower in its custom mode computes, instead of the follower moving
// its transform.
#include "engine/Math.h"

namespace Classes::Impl::Gameplay {

class ISplineMotionUpdater {
public:
    virtual ~ISplineMotionUpdater() = default;
    virtual void ApplySplineMotion(Engine::Vector3 targetPosition, Engine::Quaternion targetRotation) = 0;
};

}  // namespace Classes::Impl::Gameplay
