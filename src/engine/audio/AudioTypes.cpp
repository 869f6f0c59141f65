/*
 * Hands the type information of the clip, listener, mixer group and source to the registry; a
 * further audio type has to be added here as well.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/TypeInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"

namespace Engine {

void RegisterAudioTypes() {
    TypeRegistry::Register(TypeInfoOf<AudioClip>());
    TypeRegistry::Register(TypeInfoOf<AudioListener>());
    TypeRegistry::Register(TypeInfoOf<AudioMixerGroup>());
    TypeRegistry::Register(TypeInfoOf<AudioSource>());
}

}  // namespace Engine
