#pragma once
// Registers the audio component and asset types by name.

namespace Engine {

void RegisterAudioTypes();

}  // namespace Engine
