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
};

/// Resolves {"ref": "id/child/path"} and {"asset": "path"} values while reading fields.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    /// The object named by `ref` (an id from the same file, optionally followed by a path of
    /// child names), as the field's target type; null with `error` set when it does not resolve.
    virtual Object* ResolveObject(std::string_view ref, std::string_view componentType, const RefTarget& target,
                                  std::string& error) = 0;
    virtual std::shared_ptr<Asset> ResolveAsset(std::string_view path, std::string& error) = 0;
};

/// Reads `fields` (a JSON object) into the visited object. Fields absent from the JSON keep
/// their defaults; names the object does not have are problems too.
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
