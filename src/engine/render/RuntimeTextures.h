#pragma once
// Pictures made while the game runs (a painted picture, a cut-out of an atlas), named like
// texture files: a material's or a raw image's texture names one of them in place of a file.
// The renderer uploads a picture again whenever its revision changes.
#include <cstdint>
#include <map>
#include <string>

#include "engine/Runtime.h"
#include "engine/render/PixelImage.h"

namespace Engine {

class RuntimeTextures final : public RuntimeService {
public:
    RuntimeTextures() = default;
    explicit RuntimeTextures(Runtime&) {}

    struct Entry {
        PixelImage image;
        uint64_t revision = 0;
    };

    /// Names under this prefix never collide with texture files.
    static constexpr const char* Prefix = "runtime:";

    /// Sets (or replaces) the picture under `name`, which must start with Prefix.
    void Set(const std::string& name, PixelImage image);
    /// The picture under `name` for changing in place; counts as changed. Null when missing.
    PixelImage* Edit(const std::string& name);
    const Entry* Find(const std::string& name) const;

private:
    std::map<std::string, Entry, std::less<>> entries;
};

}  // namespace Engine
