#pragma once
// Data assets: authored records loaded from content (catalogues, presets, templates).
// They are shared: fields hold them through std::shared_ptr, and the resource cache unloads
// those nobody holds any more.
#include <memory>
#include <string>
#include <vector>

#include "engine/FieldVisitor.h"
#include "engine/Object.h"
#include "engine/TypeInfo.h"

namespace Engine {

class Asset : public Object {
public:
    ~Asset() override = default;
    virtual const TypeInfo& GetTypeInfo() const = 0;
    virtual void Visit(FieldVisitor&) {}
    /// The resource path it was loaded from, e.g. "BuildMaps/map01"; empty when made in code.
    const std::string& Path() const { return path; }

    /// Assets this one refers to, kept loaded as long as it is.
    void AddDependency(std::shared_ptr<Asset> asset);
    const std::vector<std::shared_ptr<Asset>>& Dependencies() const { return dependencies; }

private:
    friend class Resources;
    std::string path;
    std::vector<std::shared_ptr<Asset>> dependencies;
};

template <typename T>
const AssetTarget& AssetTargetOf() {
    static const AssetTarget target{
        &TypeInfoOf<T>(),
        [](void* field, const std::shared_ptr<Asset>& asset) {
            auto typed = std::dynamic_pointer_cast<T>(asset);
            if (asset && !typed) return false;
            *static_cast<std::shared_ptr<T>*>(field) = std::move(typed);
            return true;
        },
        [](const void* field) -> std::shared_ptr<Asset> { return *static_cast<const std::shared_ptr<T>*>(field); }};
    return target;
}

}  // namespace Engine
