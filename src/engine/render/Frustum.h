#pragma once
// The six planes of a view-projection matrix, for culling boxes against a camera.
#include "engine/Math.h"
#include "engine/render/Mesh.h"

namespace Engine {

class Frustum {
public:
    explicit Frustum(const Matrix4& viewProjection);
    /// False only when the box lies wholly outside one plane.
    bool Intersects(const Bounds& box) const;

private:
    Vector4 planes[6];  // inside when dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace Engine
