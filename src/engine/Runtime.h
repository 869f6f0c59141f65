#pragma once
// The engine instance: clocks, scenes, the component lifecycle, tweens, the key-value store,
// resources and input, and the frame loop that drives them in this order:
//   input -> physics -> Start/Update by execution order -> tweens -> animation -> LateUpdate
//   -> camera brain -> render -> end-of-frame routines -> deferred destroys -> store flush.
// One runtime is current at a time; tests create their own.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/BehaviourRunner.h"
#include "engine/Clock.h"
#include "engine/FrameSystem.h"
#include "engine/Object.h"

namespace Engine {

class SceneManager;
class Resources;
class Input;
class TweenManager;
class KeyValueStore;
class GameObject;
class Component;

/// An engine service owned by the runtime (physics world, audio, animation, renderer...).
/// Services are created on first use through Runtime::Service<T>() (T constructible from
/// Runtime&) or added explicitly, and destroyed in reverse order after every scene is unloaded.
class RuntimeService {
public:
    virtual ~RuntimeService() = default;
};

struct RuntimeOptions {
    /// No window, no audio device; the virtual clock advances by `frameTime` each frame.
    bool headless = true;
    float frameTime = 1.0f / 60.0f;
    std::filesystem::path contentDirectory;  // empty: the built-in content folder
    std::filesystem::path dataDirectory;     // empty: keep the key-value store in memory only
    /// Where the random generators start. Headless runs, tools and tests keep the fixed default;
    /// a window passes a fresh one.
    uint32_t seed = DefaultSeed;

    static constexpr uint32_t DefaultSeed = 1;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    const RuntimeOptions& Options() const { return options; }
    Clock& GetClock() { return clock; }
    BehaviourRunner& Behaviours() { return behaviours; }
    SceneManager& Scenes() { return *scenes; }
    Resources& GetResources() { return *resources; }
    Input& GetInput() { return *input; }
    TweenManager& Tweens() { return *tweens; }
    KeyValueStore& Store() { return *store; }

    /// Runs one frame. `unscaledDelta` < 0 uses the virtual frame time.
    void Frame(float unscaledDelta = -1.0f);
    void RunFrames(int count);
    bool QuitRequested() const { return quitRequested; }
    void RequestQuit() { quitRequested = true; }

    /// Runs `action` at the end of a frame, after rendering: with frames = 1 at the end of the
    /// current frame, with 2 at the end of the next, and so on. When `owner` is given and has
    /// been destroyed by then, the action is dropped.
    void AtEndOfFrame(std::function<void()> action, int frames = 1, Ref<GameObject> owner = {});

    /// Gives the memory freed so far back to the system once this frame's destroys and scene
    /// unloads are done: after a level's content was replaced, so that a long session stays at
    /// the size of its first level. Asked for several times in a frame, it runs once.
    void ReturnFreedMemoryAtEndOfFrame() { returnFreedMemory = true; }
    /// How often freed memory was given back in this runtime.
    int FreedMemoryReturns() const { return freedMemoryReturns; }

    /// Destroys at the end of the frame (a scene object with its children, or a component).
    void Destroy(Object* object);
    /// Destroys at once (disable and OnDestroy callbacks run inside this call).
    void DestroyImmediate(Object* object);

    /// The service of type T, created on first use.
    template <typename T>
    T& Service() {
        if (T* found = FindService<T>()) return *found;
        return AddService(std::make_unique<T>(*this));
    }
    template <typename T>
    T* FindService() const {
        // Services are asked for by their own type many times a frame: that is a key comparison;
        // a base type falls back to a cast.
        for (const ServiceEntry& s : services)
            if (s.key == ServiceKey<T>()) return static_cast<T*>(s.service.get());
        for (const ServiceEntry& s : services)
            if (auto* t = dynamic_cast<T*>(s.service.get())) return t;
        return nullptr;
    }
    template <typename T>
    T& AddService(std::unique_ptr<T> service) {
        T& ref = *service;
        services.push_back({ServiceKey<T>(), std::move(service)});
        return ref;
    }

    void AddSystem(FramePhase phase, FrameSystem* system);
    void RemoveSystem(FrameSystem* system);

private:
    void RunSystems(FramePhase phase);
    void RunEndOfFrame();
    void ProcessDestroys();
    void ReturnFreedMemory();
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);

    struct EndOfFrameAction {
        std::function<void()> action;
        int framesLeft;
        Ref<GameObject> owner;
        bool hasOwner;
    };

    RuntimeOptions options;
    Runtime* previous = nullptr;
    Clock clock;
    BehaviourRunner behaviours;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<TweenManager> tweens;
    std::unique_ptr<Input> input;
    std::unique_ptr<Resources> resources;
    std::unique_ptr<SceneManager> scenes;
    template <typename T>
    static const void* ServiceKey() {
        static const char key = 0;
        return &key;
    }
    struct ServiceEntry {
        const void* key;  // of the type it was added as
        std::unique_ptr<RuntimeService> service;
    };
    std::vector<ServiceEntry> services;
    std::vector<FrameSystem*> systems[static_cast<int>(FramePhase::Count)];
    std::vector<EndOfFrameAction> endOfFrame;
    std::vector<Ref<Object>> destroyQueue;
    bool quitRequested = false;
    bool persistent = false;  // the store has a file
    bool returnFreedMemory = false;
    int freedMemoryReturns = 0;
};

/// Shorthands for the current runtime.
void Destroy(Object* object);
void DestroyImmediate(Object* object);

}  // namespace Engine
