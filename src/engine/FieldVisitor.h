#pragma once
// Reflection of authored fields. Each component, asset and authored record lists its fields
// once, by name, in a Visit(FieldVisitor&) member:
//     void Visit(FieldVisitor& v) override { Base::Visit(v); v("Label", Label); v("TimeScale", TimeScale); }
// Visitors load JSON, clone (instantiate), feed the debug console and write traces.
// Every field passed to a visitor is a member of the visited object (or an element of a
// member vector): the cloning visitor relies on that to find the matching source field.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/EnumNames.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/TypeInfo.h"

namespace Engine {

class FieldVisitor;
class GameObject;
class Asset;

/// What a Ref<T> field may point at, for loaders that resolve references by name.
struct RefTarget {
    std::string_view typeName;
    /// The object of the right type on a scene object (the object itself, or one of its components).
    Object* (*fromGameObject)(GameObject& gameObject);
    /// Whether an object is of the right type.
    bool (*accepts)(Object* object);
};

/// What a std::shared_ptr<T> asset field holds.
struct AssetTarget {
    const TypeInfo* type;
    /// Stores an asset in the field when it is a T; returns false otherwise.
    bool (*assign)(void* field, const std::shared_ptr<Asset>& asset);
    std::shared_ptr<Asset> (*read)(const void* field);
};

/// Access to a std::vector<T> field without knowing T.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual size_t Size(const void* vector) const = 0;
    virtual void Resize(void* vector, size_t size) const = 0;
    virtual void* Element(void* vector, size_t index) const = 0;
    virtual void Erase(void* vector, size_t index) const = 0;
    /// Visits element `index` of `vector` as an unnamed field.
    virtual void VisitElement(void* vector, size_t index, FieldVisitor& visitor) const = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Value(std::string_view name, bool& value) = 0;
    virtual void Value(std::string_view name, int& value) = 0;
    virtual void Value(std::string_view name, float& value) = 0;
    virtual void Value(std::string_view name, double& value) = 0;
    virtual void Value(std::string_view name, std::string& value) = 0;
    virtual void Value(std::string_view name, Vector2& value) = 0;
    virtual void Value(std::string_view name, Vector3& value) = 0;
    virtual void Value(std::string_view name, Vector4& value) = 0;
    virtual void Value(std::string_view name, Quaternion& value) = 0;
    virtual void Value(std::string_view name, Color& value) = 0;
    /// An enumeration stored as a 32-bit integer at `field`.
    virtual void Enum(std::string_view name, void* field, std::span<const std::string_view> names) = 0;
    virtual void ObjectRef(std::string_view name, Handle& handle, const RefTarget& target) = 0;
    virtual void AssetRef(std::string_view name, void* field, const AssetTarget& target) = 0;
    /// A nested authored record with its own Visit.
    virtual void Struct(std::string_view name, void* record, void (*visit)(void* record, FieldVisitor&)) = 0;
    virtual void List(std::string_view name, void* vector, const ListAccess& access) = 0;

    template <typename T>
    void operator()(std::string_view name, T& value);
};

// ---- routing of C++ field types to visitor calls -------------------------------------------

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <typename T>
concept VisitableRecord = requires(T& t, FieldVisitor& v) { t.Visit(v); };

template <typename T>
const RefTarget& RefTargetOf();  // GameObject.h defines it for scene objects and components

template <typename T>
const AssetTarget& AssetTargetOf();  // Asset.h defines it

template <typename T>
void VisitField(FieldVisitor& v, std::string_view name, T& value);

template <typename T>
class VectorAccess final : public ListAccess {
public:
    size_t Size(const void* vector) const override { return static_cast<const std::vector<T>*>(vector)->size(); }
    void Resize(void* vector, size_t size) const override { static_cast<std::vector<T>*>(vector)->resize(size); }
    void* Element(void* vector, size_t index) const override {
        return &(*static_cast<std::vector<T>*>(vector))[index];
    }
    void Erase(void* vector, size_t index) const override {
        auto& v = *static_cast<std::vector<T>*>(vector);
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void VisitElement(void* vector, size_t index, FieldVisitor& visitor) const override {
        VisitField(visitor, std::string_view{}, (*static_cast<std::vector<T>*>(vector))[index]);
    }
    static const VectorAccess& Instance() {
        static const VectorAccess access;
        return access;
    }
};

template <typename T>
void VisitField(FieldVisitor& v, std::string_view name, T& value) {
    if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == sizeof(int), "authored enumerations are stored as 32-bit integers");
        v.Enum(name, &value, EnumNameList<T>());
    } else if constexpr (IsRef<T>::value) {
        using Target = std::remove_reference_t<decltype(*value.Get())>;
        v.ObjectRef(name, value.RawHandle(), RefTargetOf<Target>());
    } else if constexpr (IsSharedPtr<T>::value) {
        v.AssetRef(name, &value, AssetTargetOf<typename T::element_type>());
    } else if constexpr (IsVector<T>::value) {
        v.List(name, &value, VectorAccess<typename T::value_type>::Instance());
    } else if constexpr (VisitableRecord<T>) {
        v.Struct(name, &value, [](void* record, FieldVisitor& fv) { static_cast<T*>(record)->Visit(fv); });
    } else {
        v.Value(name, value);
    }
}

template <typename T>
void FieldVisitor::operator()(std::string_view name, T& value) {
    VisitField(*this, name, value);
}

}  // namespace Engine
