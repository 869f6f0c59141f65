#pragma once
// Scene-wide services: at most one component of each type is in use. `Instance` finds it in
// the loaded scenes or creates it; nothing registers itself, so after a scene switch the first
// lookup finds the new scene's component. The found component is remembered per runtime.
#include <string>

#include "core/ISingletonBehaviour.h"
#include "engine/Component.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PerRuntime.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"

namespace Classes::Core {

/// The base enable and disable hooks: tuning containers join and leave the tuning registry.
namespace SingletonHooks {
void Enabled(Engine::Component* self);
void Disabled(Engine::Component* self);
}  // namespace SingletonHooks

template <typename T>
class SingletonBehaviour : public Engine::Component, public ISingletonBehaviour {
public:
    /// The live component: cached, else found among active objects, else created.
    static T* Instance() {
        if (T* cached = Cached()) return cached;
        Engine::Ref<T>& instance = Remembered();
        instance = Engine::FindObjectOfType<T>();
        if (T* found = instance.Get()) return found;
        std::string name(T::TypeName);
        RAILSHOT_ASSERT(Engine::Runtime::Current().Scenes().GetActiveScene(),
                        "a singleton asked for outside a scene: load or create one first");
        Engine::GameObject* object = Engine::Runtime::Current().Scenes().CreateGameObject(name);
        instance = object->AddComponent<T>();
        Engine::Log::Warning("SingletonBehaviour: creating " + name);
        return instance.Get();
    }

    /// Whether a component exists (found and cached when it does); never creates one.
    static bool IsExist() {
        if (Cached()) return true;
        Engine::Ref<T>& instance = Remembered();
        instance = Engine::FindObjectOfType<T>();
        return static_cast<bool>(instance);
    }

    /// Whether the cache holds a live component; never searches.
    static bool HasInstance() { return Cached() != nullptr; }

protected:
    void OnEnable() override { SingletonHooks::Enabled(this); }
    void OnDisable() override { SingletonHooks::Disabled(this); }

private:
    /// A component whose object (or an object above it, such as a replaced map) is being
    /// destroyed counts as gone already.
    static T* Cached() {
        const Engine::Ref<T>* known = remembered.Find();  // none with no runtime
        T* cached = known ? known->Get() : nullptr;
        if (!cached) return nullptr;
        for (const Engine::Transform* t = &cached->transform(); t; t = t->parent())
            if (t->gameObject().IsDestroyPending()) return nullptr;
        return cached;
    }
    static Engine::Ref<T>& Remembered() { return remembered.Get(); }
    static inline constinit const Engine::PerRuntime<Engine::Ref<T>> remembered{};
};

}  // namespace Classes::Core
