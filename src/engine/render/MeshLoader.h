#pragma once
// Meshes from files (Wavefront OBJ: positions, texture coordinates, normals, polygons), turned
// into the engine's left-handed frame (x negated, winding reversed). Cached by path.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Mesh.h"

namespace Engine {

class MeshLoader {
public:
    /// The mesh in `file`, or null after one error line naming the file and the problem.
    static std::shared_ptr<const Mesh> LoadFile(const std::filesystem::path& file);
    static std::shared_ptr<Mesh> ParseObj(std::string_view text, const std::string& label);
};

}  // namespace Engine
