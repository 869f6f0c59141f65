#pragma once
// Components: behaviour attached to scene objects, with the lifecycle
// Awake -> OnEnable -> Start -> Update/LateUpdate every frame -> OnDisable -> OnDestroy.
// Awake runs once, when the object is first active in a loaded scene; Start runs once,
// before the component's first Update. Per-type execution order: lower runs first.
#include <string_view>

#include "engine/FieldVisitor.h"
#include "engine/Object.h"
#include "engine/TypeInfo.h"

namespace Engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    using HookBase = Component;
    static constexpr int ExecutionOrder = 0;

    Component() = default;
    ~Component() override = default;

    virtual const TypeInfo& GetTypeInfo() const = 0;
    /// Lists the authored fields; derived classes call their base first.
    virtual void Visit(FieldVisitor&) {}

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Enabled, and its object active in a loaded scene (OnEnable has run, OnDisable has not).
    bool IsActiveAndEnabled() const { return enabledState; }
    bool HasStarted() const { return started; }

    template <typename T>
    T* GetComponent() const;

    /// Calls a method named by an animation event or a message; false when there is none.
    virtual bool InvokeMethod(std::string_view /*method*/) { return false; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// The object's list of direct children changed (a child added, moved away or destroyed).
    virtual void OnTransformChildrenChanged() {}

    // Physics callbacks, dispatched after each physics step.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}

private:
    friend class GameObject;
    friend class BehaviourRunner;

    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledState = false;
    bool destroyed = false;
    uint64_t updateSequence = 0;
};

}  // namespace Engine
