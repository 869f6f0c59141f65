/*
 * Keeps one process-wide list of type descriptions, stored by pointer, so a registered TypeInfo
 * must outlive its use.
 */
#include "engine/TypeInfo.h"

#include <algorithm>

namespace Engine {
namespace {
std::vector<const TypeInfo*>& Types() {
    // Created on first call, so registration works during static initialization too.
    static std::vector<const TypeInfo*> types;
    return types;
}
}  // namespace

void TypeRegistry::Register(const TypeInfo& type) {
    auto& types = Types();
    if (std::find(types.begin(), types.end(), &type) == types.end()) types.push_back(&type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    const TypeInfo* byShortName = nullptr;
    int shortMatches = 0;
    for (const TypeInfo* type : Types()) {
        if (type->name == name) return type;
        if (type->shortName == name) {
            byShortName = type;
            ++shortMatches;
        }
    }
    // A full name wins at once; a short name shared by several types finds nothing.
    return shortMatches == 1 ? byShortName : nullptr;
}

const std::vector<const TypeInfo*>& TypeRegistry::All() { return Types(); }

}  // namespace Engine
