/*
 * Hands the type infos of the brain, shaker and virtual camera to TypeRegistry, with one Register
 * call for each component type.
 */
#include "engine/camera/CameraTypes.h"

#include "engine/TypeInfo.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraShaker.h"
#include "engine/camera/VirtualCamera.h"

namespace Engine {

void RegisterCameraTypes() {
    TypeRegistry::Register(TypeInfoOf<CameraBrain>());
    TypeRegistry::Register(TypeInfoOf<CameraShaker>());
    TypeRegistry::Register(TypeInfoOf<VirtualCamera>());
}

}  // namespace Engine
