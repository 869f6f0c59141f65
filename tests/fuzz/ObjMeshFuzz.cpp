// Wavefront OBJ meshes.
#include "engine/render/MeshLoader.h"
#include "fuzz/FuzzSupport.h"

// Parses straight from memory, with no file, and discards the result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::MeshLoader::ParseObj(Fuzz::Text(data, size), "mesh.obj");
    return 0;
}
