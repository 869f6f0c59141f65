/*
 * Hands the type information of the rendering components and assets to the type registry in one
 * call, so that start-up code needs no knowledge of the single classes.
 */
#include "engine/render/RenderTypes.h"

#include "engine/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/PostProcess.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderVariantCollection.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextTypewriter.h"

namespace Engine {

// The list is kept by hand: a new rendering component or asset is not registered by this call
// until it gets its own line here, together with the include that TypeInfoOf needs to see the
// class.
void RegisterRenderTypes() {
    TypeRegistry::Register(TypeInfoOf<Camera>());
    TypeRegistry::Register(TypeInfoOf<Light>());
    TypeRegistry::Register(TypeInfoOf<Material>());
    TypeRegistry::Register(TypeInfoOf<ShaderVariantCollection>());
    TypeRegistry::Register(TypeInfoOf<MeshRenderer>());
    TypeRegistry::Register(TypeInfoOf<Outline>());
    TypeRegistry::Register(TypeInfoOf<PostProcess>());
    TypeRegistry::Register(TypeInfoOf<ParticleSystem>());
    TypeRegistry::Register(TypeInfoOf<RenderSettings>());
    TypeRegistry::Register(TypeInfoOf<RenderTexture>());
    TypeRegistry::Register(TypeInfoOf<SkinnedMeshRenderer>());
    TypeRegistry::Register(TypeInfoOf<TextTypewriter>());
    TypeRegistry::Register(TypeInfoOf<Sprite>());
}

}  // namespace Engine
