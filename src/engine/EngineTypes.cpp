/*
 * Fills the type registry: three types are registered directly, and each module's own function
 * adds the rest. It has to run before an authored file that names one of these types is loaded.
 */
#include "engine/EngineTypes.h"

#include "engine/FeedbackPlayer.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/camera/CameraTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace Engine {

void RegisterEngineTypes() {
    TypeRegistry::Register(TypeInfoOf<Transform>());
    TypeRegistry::Register(TypeInfoOf<Prefab>());
    TypeRegistry::Register(TypeInfoOf<FeedbackPlayer>());
    RegisterUiTypes();
    RegisterAnimationTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterCameraTypes();
}

}  // namespace Engine
