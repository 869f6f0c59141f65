/*
 * Enters the presentation types into the engine's type registry, one call per type. The headers
 * above supply the class definitions that TypeInfoOf is used with, so a new type needs both its
 * include and its line below.
 */
#include "presentation/PresentationTypes.h"

#include "presentation/BloodEffect.h"
#include "presentation/BloodFXReplacement.h"
#include "presentation/HeadshotIndicatorColors.h"
#include "presentation/CeilingRemover.h"
#include "presentation/DamageNumber.h"
#include "presentation/GlassShatter.h"
#include "presentation/BulletImpacts.h"
#include "presentation/MeshFireEffect.h"
#include "presentation/Env.h"
#include "presentation/EnvPreset.h"
#include "presentation/Mirrorable.h"
#include "presentation/MusicInfo.h"
#include "presentation/Performance.h"
#include "presentation/Poster.h"
#include "presentation/QualitySetup.h"
#include "presentation/Room.h"
#include "presentation/ScaleToBeat.h"
#include "presentation/Sfx.h"
#include "presentation/TimeScaleBasedFX.h"
#include "presentation/UserArt.h"

namespace Classes::Impl::Presentation {

// No names are written here: a class such as Poster states its registered name in its own
// RAILSHOT_TYPE line, namespace included, so renaming one is done in its header.
void RegisterPresentationTypes() {
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<Room>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<BloodEffect>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<BloodFXReplacement>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<HeadshotIndicatorColors>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<DamageNumber>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<Performance>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<QualitySetup>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<BulletImpacts>());
    // Registered although it overrides no Visit, since its target is set in code by Fit and is not
    // a visited field.
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<MeshFireEffect>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<Sfx>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<GlassShatter>());
    // An asset, not a component, as is EnvPreset below; both kinds go through the same call.
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<MusicInfo>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<ScaleToBeat>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<EnvPreset>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<Env>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<Mirrorable>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<CeilingRemover>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<TimeScaleBasedFX>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<UserArt>());
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<Poster>());
}

}  // namespace Classes::Impl::Presentation
