/*
 * Runs the game frame by frame and owns what a frame needs. Frame steps the clock, input, systems,
 * behaviours and tweens in a fixed order, then runs due end-of-frame actions, and only then
 * carries out queued destroys and scene unloads, so objects destroyed through Destroy last until
 * the frame's work is over. Runtimes nest: each remembers the one it replaced as current and puts
 * it back when it closes, so they must be destroyed in reverse order of creation.
 */
#include "engine/Runtime.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/Assert.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/tween/TweenManager.h"

namespace Engine {
namespace {
Runtime* current = nullptr;
}  // namespace

Runtime::Runtime(RuntimeOptions options_) : options(std::move(options_)), previous(current) {
    // Set before the members are made, so that code run by their constructors can already reach
    // this runtime.
    current = this;
    std::filesystem::path storePath;
    if (!options.dataDirectory.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.dataDirectory, ec);
        if (ec) Log::Error("data folder {}: {}", options.dataDirectory.string(), ec.message());
        storePath = options.dataDirectory / std::string(KeyValueStore::DefaultFileName);
    }
    store = std::make_unique<KeyValueStore>(storePath);
    persistent = !storePath.empty();
    if (persistent) store->Load();
    KeyValueStore::SetCurrent(store.get());
    tweens = std::make_unique<TweenManager>();
    input = std::make_unique<Input>();
    resources = std::make_unique<Resources>(options.contentDirectory.empty()
                                                ? Resources::DefaultContentDirectory()
                                                : options.contentDirectory);
    scenes = std::make_unique<SceneManager>(*this);
}

Runtime::~Runtime() {
    // Scenes go first, while tweens, services and resources still exist for the callbacks that run
    // as objects are destroyed.
    scenes->UnloadAll();
    ProcessDestroys();
    tweens->KillAll();
    // Newest first; one that a closing service still asks for is made anew and closed after it.
    while (!services.empty()) {
        // Taken off the list before it is destroyed, so a lookup from its own destructor cannot
        // find it half gone.
        std::unique_ptr<RuntimeService> last = std::move(services.back().service);
        services.pop_back();
        last.reset();
    }
    scenes.reset();
    resources.reset();
    // Saved after services and scenes have closed, so anything they store on the way out is still
    // written.
    if (persistent && store->IsDirty()) store->Save();
    // A runtime made inside another gives the outer one its store back.
    if (KeyValueStore::Current() == store.get()) KeyValueStore::SetCurrent(previous ? previous->store.get() : nullptr);
    current = previous;
}

Runtime& Runtime::Current() {
    RAILSHOT_ASSERT(current, "no current runtime: create an Engine::Runtime first");
    return *current;
}

bool Runtime::HasCurrent() { return current != nullptr; }

void Runtime::Frame(float unscaledDelta) {
    clock.BeginFrame(unscaledDelta < 0 ? options.frameTime : unscaledDelta);
    input->BeginFrame(clock.frameCount(), clock.unscaledDeltaTime());
    RunSystems(FramePhase::Input);
    scenes->AdvanceAsyncOperations();
    RunSystems(FramePhase::Physics);
    behaviours.RunStarts();
    behaviours.RunUpdates();
    tweens->Update(clock.deltaTime(), clock.unscaledDeltaTime());
    RunSystems(FramePhase::Animation);
    behaviours.RunLateUpdates();
    RunSystems(FramePhase::CameraBrain);
    RunSystems(FramePhase::Render);
    RunEndOfFrame();
    ProcessDestroys();
    scenes->ProcessUnloads();
    // Runs again for destroys queued during the unloads, which would otherwise wait for the next
    // frame.
    ProcessDestroys();
    if (returnFreedMemory) ReturnFreedMemory();
    if (persistent && store->IsDirty()) store->Save();
}

void Runtime::ReturnFreedMemory() {
    returnFreedMemory = false;
    ++freedMemoryReturns;
#if defined(__GLIBC__)
    // glibc keeps freed pages of every arena for later use: a level load's parse buffers, the
    // old level's objects and the unloaded templates would stay resident for the session.
    malloc_trim(0);
#endif
}

void Runtime::RunFrames(int count) {
    // Quit is tested between frames: a request made during the third of ten frames lets that frame
    // finish, and the other seven do not run.
    for (int i = 0; i < count && !quitRequested; ++i) Frame();
}

void Runtime::AtEndOfFrame(std::function<void()> action, int frames, Ref<GameObject> owner) {
    // Recorded now because later an owner that died and one never given look the same.
    bool hasOwner = owner.IsAlive();
    // Zero or negative counts are treated as 1, the nearest frame end.
    endOfFrame.push_back({std::move(action), std::max(1, frames), owner, hasOwner});
}

void Runtime::RunEndOfFrame() {
    // Actions added while these run wait for the next frame's end.
    size_t count = endOfFrame.size();
    // Due actions are moved out before the first one runs, since an action may call AtEndOfFrame
    // and reallocate the list being walked.
    std::vector<std::function<void()>> due;
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        EndOfFrameAction& a = endOfFrame[i];
        if (a.hasOwner && !a.owner) continue;
        // With frames = 2, this frame's end lowers the count to 1 and keeps the action; the next
        // lowers it to 0 and runs it.
        if (--a.framesLeft <= 0)
            due.push_back(std::move(a.action));
        else
            endOfFrame[kept++] = std::move(a);
    }
    for (size_t i = count; i < endOfFrame.size(); ++i) endOfFrame[kept++] = std::move(endOfFrame[i]);
    endOfFrame.resize(kept);
    for (auto& action : due) action();
}

void Runtime::Destroy(Object* object) {
    if (!IsAlive(object)) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // The flag keeps an object from being queued twice. The queue holds Refs, so an entry that
        // dies before its turn is skipped by the IsAlive test in DestroyImmediate.
        if (go->destroyPending) return;
        go->destroyPending = true;
    }
    destroyQueue.emplace_back(object);
}

void Runtime::DestroyImmediate(Object* object) {
    if (!IsAlive(object)) return;
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyObjectNow(*go);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(*c);
    else
        Log::Error("Destroy: '{}' is neither a scene object nor a component", object->Name());
}

void Runtime::ProcessDestroys() {
    while (!destroyQueue.empty()) {
        // Callbacks may queue more destroys, so the queue is emptied before the batch is walked;
        // the outer loop then handles the new ones in the same call.
        auto batch = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& ref : batch) DestroyImmediate(ref.Get());
    }
}

// The tree is deactivated as a whole before its components are destroyed, and the memory is
// released last, when the object is detached from its owner.
void Runtime::DestroyObjectNow(GameObject& object) {
    object.destroyPending = true;
    if (object.activeInHierarchy_) behaviours.Deactivate(object);
    object.ForEachInHierarchy([this](GameObject& o) {
        o.destroyPending = true;
        for (size_t i = 0; i < o.components.size(); ++i) behaviours.DestroyComponent(*o.components[i]);
    });
    // OnDestroy callbacks may have destroyed the object already (through its parent).
    Ref<GameObject> alive(&object);
    if (alive) object.DetachFromOwner().reset();
}

void Runtime::DestroyComponentNow(Component& component) {
    GameObject& owner = component.gameObject();
    if (&component == &owner.transform()) {
        Log::Error("Destroy: the Transform of '{}' cannot be destroyed; destroy the object", owner.Name());
        return;
    }
    behaviours.DestroyComponent(component);
    auto& list = owner.components;
    // Looked up only after DestroyComponent, because its callbacks may have changed the list.
    // Erasing invalidates the iterator, hence the break.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &component) {
            list.erase(it);
            break;
        }
    }
}

// The pointer is not owned: a system must be removed before it is destroyed. Systems of one phase
// run in the order they were added.
void Runtime::AddSystem(FramePhase phase, FrameSystem* system) {
    systems[static_cast<int>(phase)].push_back(system);
}

void Runtime::RemoveSystem(FrameSystem* system) {
    for (auto& list : systems) std::erase(list, system);
}

void Runtime::RunSystems(FramePhase phase) {
    // A copy, so systems may add or remove systems while running. Changes count from the phase's
    // next run: one removed by an earlier system is still called this time and must stay alive
    // until then.
    auto list = systems[static_cast<int>(phase)];
    for (FrameSystem* s : list) s->RunPhase(phase, *this);
}

void Destroy(Object* object) { Runtime::Current().Destroy(object); }

void DestroyImmediate(Object* object) { Runtime::Current().DestroyImmediate(object); }

}  // namespace Engine
