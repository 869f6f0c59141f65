/*
 * Creates and frees template trees where GameObject is a complete type, and keeps null and
 * repeated entries out of an asset's dependencies.
 */
#include "engine/Prefab.h"

#include <algorithm>

namespace Engine {

Prefab::Prefab() = default;

Prefab::Prefab(std::unique_ptr<GameObject> root_) : root(std::move(root_)) {}

Prefab::~Prefab() = default;

void Asset::AddDependency(std::shared_ptr<Asset> asset) {
    if (asset && std::find(dependencies.begin(), dependencies.end(), asset) == dependencies.end())
        dependencies.push_back(std::move(asset));
}

}  // namespace Engine
