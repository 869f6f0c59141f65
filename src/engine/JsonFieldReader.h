#pragma once
// Loads authored fields from JSON through a component's or asset's Visit. Values are checked
// against the field types; every problem is collected with its place in the file (a JSON
// pointer such as /object/children/2/components/0/fields/TimeScale).
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FieldVisitor.h"

namespace Engine {

struct LoadProblem {
    std::string place;
    std::string problem;
    /// Only a list entry is lost (it named a resource that is missing or unusable); the rest of
    /// the file still loads.
    bool entryDropped = false;
    /// The value names a resource that is missing or unusable.
    bool unavailableResource = false;
};

/// Why a reference did not resolve.
struct ResolveError {
    std::string text;
    /// The named resource is missing from content or could not be loaded itself, as opposed to
    /// a fault of the referring file (a wrong type, a file that includes itself).
    bool unavailable = false;
};

/// Resolves {"ref": "id/child/path"} and {"asset": "path"} values while reading fields.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    /// The object named by `ref` (an id from the same file, optionally followed by a path of
    /// child names), as the field's target type; null with `error` set when it does not resolve.
    virtual Object* ResolveObject(std::string_view ref, std::string_view componentType, const RefTarget& target,
                                  std::string& error) = 0;
    virtual std::shared_ptr<Asset> ResolveAsset(std::string_view path, ResolveError& error) = 0;
};

/// Reads `fields` (a JSON object) into the visited object. Fields absent from the JSON keep
/// their defaults; names the object does not have are problems too. A list entry whose only
/// problem is an unavailable resource is left out of the list and recorded as `entryDropped`.
void ReadFields(const nlohmann::json& fields, const std::string& place, ReferenceResolver& resolver,
                std::vector<LoadProblem>& problems, void (*visit)(void* object, FieldVisitor&), void* object);

template <typename T>
void ReadFieldsInto(const nlohmann::json& fields, const std::string& place, ReferenceResolver& resolver,
                    std::vector<LoadProblem>& problems, T& object) {
    ReadFields(fields, place, resolver, problems, [](void* o, FieldVisitor& v) { static_cast<T*>(o)->Visit(v); },
               &object);
}

/// Reads a number that fits a float; false for anything else.
bool ReadFloat(const nlohmann::json& j, float& out);
/// Reads a vector or quaternion-like array of floats; false when `j` is not such an array.
bool ReadFloatArray(const nlohmann::json& j, float* out, size_t count);

}  // namespace Engine
