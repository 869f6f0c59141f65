#pragma once
// Registers every engine component and asset type by name, so authored files can name them.
// Each engine module adds its own Register...Types() call here.

namespace Engine {

void RegisterEngineTypes();

}  // namespace Engine
