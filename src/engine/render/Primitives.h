#pragma once
// The built-in meshes, sized as game engines size them: a unit cube, a sphere of diameter 1,
// a capsule and a cylinder 2 high and 1 wide, a 10 x 10 plane facing up and a unit quad
// facing -z (its visible side looks at a camera on -z).
#include <memory>
#include <string_view>

#include "engine/EnumNames.h"
#include "engine/render/Mesh.h"

namespace Engine {

enum class PrimitiveType { None, Cube, Sphere, Capsule, Cylinder, Plane, Quad };

class Primitives {
public:
    /// Levels of detail: 0 full, 1 for about a hundred pixels on screen, 2 for a few dozen, 3 for
    /// a dozen or fewer, 4 for a few.
    static constexpr int DetailLevels = 5;
    /// The shared mesh of a primitive (built once); null for None. Without `seams` the round
    /// ones share the vertices of their poles and texture seam: fewer vertices to shade, for
    /// surfaces without a texture (the same triangles otherwise).
    static std::shared_ptr<const Mesh> Get(PrimitiveType type, int detail = 0, bool seams = true);
    static std::unique_ptr<Mesh> Build(PrimitiveType type, int detail = 0, bool seams = true);
    /// The detail level for something of `pixels` height on screen.
    static int DetailFor(float pixels) {
        return pixels > 120 ? 0 : pixels > 40 ? 1 : pixels > 16 ? 2 : pixels > 8 ? 3 : 4;
    }
    /// The coarsest level whose round outline stays within `maxError` pixels of a true circle
    /// `pixels` wide on screen.
    static int DetailForWidth(float pixels, float maxError);
    /// The width of a round primitive's round cross-section at this scale (zero for flat ones).
    static float RoundWidth(PrimitiveType type, Vector3 scale);
};

}  // namespace Engine

RAILSHOT_ENUM_NAMES(Engine::PrimitiveType, "None", "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad");
