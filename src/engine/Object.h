#pragma once
// Every engine-owned thing (scene objects, components, scenes) is an Object with a
// generation-checked handle. Game code keeps other objects only through Ref<T>, whose truth
// test is "still alive": a destroyed object's slot gets a new generation and old refs go dead.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Assert.h"

namespace Engine {

class Object;

struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 means "no object"
    bool operator==(const Handle&) const = default;
};

class ObjectRegistry {
public:
    static Handle Register(Object* object);
    static void Unregister(Handle handle);
    static Object* Resolve(Handle handle) {
        if (handle.generation == 0 || handle.index >= slots.size()) return nullptr;
        const Slot& slot = slots[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }
    static size_t LiveCount() { return liveCount; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    static inline std::vector<Slot> slots;
    static inline std::vector<uint32_t> freeSlots;
    static inline size_t liveCount = 0;
};

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    Handle GetHandle() const { return handle; }
    /// Stable for the object's life, unique among live objects.
    uint64_t InstanceId() const { return (uint64_t(handle.generation) << 32) | handle.index; }

protected:
    std::string name;

private:
    Handle handle;
};

/// A weak reference: true while the object lives, then empty for good.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle(object ? static_cast<const Object*>(object)->GetHandle() : Handle{}) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(ObjectRegistry::Resolve(handle)); }
    /// The object, which must be alive (Get() tells whether it is).
    T* Alive() const {
        T* object = Get();
        RAILSHOT_ASSERT(object, "a dead or empty Ref dereferenced (check Get() first)");
        return object;
    }
    T* operator->() const { return Alive(); }
    T& operator*() const { return *Alive(); }
    // These two work on incomplete types too.
    explicit operator bool() const { return ObjectRegistry::Resolve(handle) != nullptr; }
    bool IsAlive() const { return ObjectRegistry::Resolve(handle) != nullptr; }
    void Reset() { handle = {}; }
    Handle GetHandle() const { return handle; }
    /// For reflection visitors that resolve or remap references.
    Handle& RawHandle() { return handle; }

    /// Equal when both name the same object, or both are dead/empty.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    Handle handle;
};

/// Checked downcast of a reference; empty when the object is not a T.
template <typename T, typename U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

/// Whether a raw pointer (valid within one call) points to a live object of the registry.
inline bool IsAlive(const Object* object) {
    return object && ObjectRegistry::Resolve(object->GetHandle()) == object;
}

}  // namespace Engine
