/*
 * Keeps named pictures in a map; Set and Edit raise an entry's revision, so a reader going through
 * Find can tell when its copy is stale.
 */
#include "engine/render/RuntimeTextures.h"

#include "engine/Assert.h"

namespace Engine {

void RuntimeTextures::Set(const std::string& name, PixelImage image) {
    RAILSHOT_ASSERT(name.starts_with(Prefix), "a runtime texture name starts with the prefix");
    Entry& entry = entries[name];
    entry.image = std::move(image);
    ++entry.revision;
}

PixelImage* RuntimeTextures::Edit(const std::string& name) {
    auto it = entries.find(name);
    if (it == entries.end()) return nullptr;
    // Counted before the caller writes, so later changes through a kept pointer need another Edit
    // call.
    ++it->second.revision;
    return &it->second.image;
}

const RuntimeTextures::Entry* RuntimeTextures::Find(const std::string& name) const {
    auto it = entries.find(name);
    return it == entries.end() ? nullptr : &it->second;
}

}  // namespace Engine
