#pragma once
// Scene objects: a name, tag, layer, active flag, one Transform and any components.
// A scene object owns its children and its components; scenes own their root objects.
// Templates (prefabs and map templates) are object trees that belong to no scene: they are
// never woken, updated or found by scene searches.
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace Engine {

class Scene;

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }

    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    int Layer() const { return layer; }
    void SetLayer(int value);
    /// Called after any object's layer changed (the physics world refreshes its filters).
    using LayerListener = void (*)(GameObject& object, void* context);
    static void AddLayerListener(LayerListener listener, void* context);
    static void RemoveLayerListener(LayerListener listener, void* context);

    bool activeSelf() const { return activeSelf_; }
    /// Active itself, all its parents active, and in a loaded scene.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    Scene* GetScene() const { return scene; }
    GameObject* Parent() const { return parent; }
    size_t ChildCount() const { return children.size(); }
    GameObject* Child(size_t index) const { return children[index].get(); }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }
    size_t SiblingIndex() const;
    /// Moves the object to the end of its siblings (drawn last, over the others).
    void SetAsLastSibling();
    /// A descendant by a path of names separated by '/', or null.
    GameObject* FindChild(std::string_view path) const;

    /// Moves the object under `newParent` (null: to the root of its scene). With
    /// keepWorldPose the world position, rotation and scale stay, else the local ones.
    void SetParent(GameObject* newParent, bool keepWorldPose = true);
    /// Takes an object that belongs to nobody (a fresh copy) as the last child, keeping its
    /// local pose.
    GameObject* AdoptChild(std::unique_ptr<GameObject> child);

    template <typename T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    /// Takes ownership of a component created elsewhere (loaders and cloning).
    Component* AttachComponent(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    void GetComponents(std::vector<T*>& out) const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    bool IsDestroyPending() const { return destroyPending; }

    /// Visits this object and every descendant, parents before children, siblings in order.
    template <typename F>
    void ForEachInHierarchy(F&& f, bool includeInactive = true);

private:
    friend class Scene;
    friend class BehaviourRunner;
    friend class Runtime;
    friend class TemplateStore;

    void SetSceneRecursive(Scene* value);
    void NotifyChildrenChanged();
    void RefreshActiveInHierarchy();
    std::unique_ptr<GameObject> DetachFromOwner();
    std::vector<std::unique_ptr<GameObject>>* OwnerList();

    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending = false;
    Transform* transform_ = nullptr;
    Scene* scene = nullptr;
    GameObject* parent = nullptr;
    std::vector<std::unique_ptr<GameObject>>* rootList = nullptr;  // owner when a root
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<GameObject>> children;
};

// ---- templates ------------------------------------------------------------------------------

template <typename T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AttachComponent(std::make_unique<T>()));
}

namespace Detail {

/// A final component type that names its own type info: asking a component whether it is one is
/// a pointer comparison (a dynamic_cast compares type names, and these lookups run every frame).
template <typename T>
concept OwnTypeFinal = std::is_final_v<T> && requires {
    { &T::GetTypeInfo } -> std::same_as<const TypeInfo& (T::*)() const>;
};

/// Which dynamic types are not a T, remembered per thread: a lookup by a type that is not one
/// (most components, for an interface) costs a typeid and a table probe instead of a failing
/// dynamic_cast, which walks the type's bases comparing names.
template <typename T>
class NotACache {
public:
    static bool Known(const std::type_info& type) { return entries[SlotOf(type)] == &type; }
    static void Remember(const std::type_info& type) { entries[SlotOf(type)] = &type; }

private:
    static constexpr size_t Size = 256;
    static size_t SlotOf(const std::type_info& type) {
        return (reinterpret_cast<uintptr_t>(&type) >> 4) % Size;
    }
    static inline thread_local const std::type_info* entries[Size] = {};
};

template <typename T>
T* ComponentAs(Component* c) {
    if constexpr (OwnTypeFinal<T>) {
        return &c->GetTypeInfo() == &T::StaticType() ? static_cast<T*>(c) : nullptr;
    } else {
        const std::type_info& type = typeid(*c);
        if (NotACache<T>::Known(type)) return nullptr;
        T* t = dynamic_cast<T*>(c);
        if (!t) NotACache<T>::Remember(type);
        return t;
    }
}

}  // namespace Detail

template <typename T>
T* GameObject::GetComponent() const {
    for (auto& c : components)
        if (auto* t = Detail::ComponentAs<T>(c.get()); t && !c->destroyed) return t;
    return nullptr;
}

template <typename T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : components)
        if (auto* t = Detail::ComponentAs<T>(c.get()); t && !c->destroyed) out.push_back(t);
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : children)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (auto& child : children) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <typename F>
void GameObject::ForEachInHierarchy(F&& f, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    f(*this);
    // Index loop: the visitor may add children.
    for (size_t i = 0; i < children.size(); ++i) children[i]->ForEachInHierarchy(f, includeInactive);
}

template <typename T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

template <typename T>
const RefTarget& RefTargetOf() {
    static const RefTarget target = [] {
        RefTarget t;
        if constexpr (std::is_same_v<T, GameObject>) {
            t.typeName = "GameObject";
            t.fromGameObject = [](GameObject& go) -> Object* { return &go; };
        } else if constexpr (requires { T::TypeName; }) {
            t.typeName = T::TypeName;
            t.fromGameObject = [](GameObject& go) -> Object* { return go.GetComponent<T>(); };
        } else {
            t.typeName = "Component";
            t.fromGameObject = [](GameObject& go) -> Object* { return go.GetComponent<T>(); };
        }
        t.accepts = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
        return t;
    }();
    return target;
}

}  // namespace Engine
