#pragma once
// Built-in scenes for looking at and measuring the renderer: the showcase (every primitive,
// fog, the gradient sky, an outline, a skinned character and particles in front of a camera)
// and the benchmark scene (many lit objects in a few materials and skinned characters).
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {

class Scene;
class Camera;
class Transform;

class RenderShowcase {
public:
    /// Fills `scene`; returns its main camera (at the origin, looking along +z).
    static Camera* BuildShowcase(Scene& scene);
    /// `objects` lit primitives on a grid and `characters` skinned characters.
    static Camera* BuildBenchmark(Scene& scene, int objects, int characters);
    /// Bends the skinned characters' bones a little more with time (call once a frame).
    static void AnimateCharacters(Scene& scene, float time);

    /// A skinned capsule character of five bones standing at `position`; returns its root.
    static Transform* AddCharacter(Scene& scene, Vector3 position);
};

}  // namespace Engine
