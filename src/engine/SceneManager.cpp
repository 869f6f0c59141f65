/*
 * Owns the loaded scenes and brings them in and out, either at once or in steps driven by the
 * frame loop. LoadScene reads and wakes in a single call, while LoadSceneAsync and
 * UnloadSceneAsync normally queue a request and return an operation the caller can poll.
 * AdvanceAsyncOperations and ProcessUnloads must be called for those requests to progress. Both
 * loading paths end in CreateScene and Scene::AddRoots, and scenes are removed through UnloadNow,
 * which also picks a new active scene when needed.
 */
#include "engine/SceneManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/TemplateLoader.h"

namespace Engine {

// `objects` holds the built but unattached trees between two calls of AdvanceAsyncOperations;
// `read` tells which of the two steps comes next.
struct SceneManager::PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> operation;
    std::optional<LoadedObjects> objects;
    bool read = false;
};

SceneManager::SceneManager(Runtime& runtime_) : runtime(runtime_) {}

SceneManager::~SceneManager() { UnloadAll(); }

Scene* SceneManager::CreateScene(std::string name) {
    scenes.push_back(std::make_unique<Scene>(std::move(name)));
    Scene* scene = scenes.back().get();
    if (!active) active = scene;
    return scene;
}

Scene& SceneManager::ActiveSceneOrNew() {
    if (!active) CreateScene("Untitled");
    return *active;
}

GameObject* SceneManager::CreateGameObject(std::string name) {
    return ActiveSceneOrNew().CreateGameObject(std::move(name));
}

Scene* SceneManager::LoadScene(std::string_view name) {
    auto file = runtime.GetResources().ContentDirectory() / "Scenes" / (std::string(name) + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Error("{}: scene '{}' not found", file.string(), name);
        return nullptr;
    }
    auto objects = TemplateLoader::LoadSceneFile(runtime.GetResources(), file);
    if (!objects) return nullptr;
    Scene* scene = CreateScene(std::string(name));
    // The assets are handed over first, so the scene already holds them when AddRoots wakes the
    // objects.
    scene->dependencies = std::move(objects->dependencies);
    scene->AddRoots(std::move(objects->roots));
    return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto load = std::make_unique<PendingLoad>();
    load->name = std::string(name);
    load->operation = std::make_shared<AsyncOperation>();
    auto operation = load->operation;
    pendingLoads.push_back(std::move(load));
    return operation;
}

void SceneManager::AdvanceAsyncOperations() {
    // Works on a moved-out list, so waking objects may request further loads: those land in
    // pendingLoads and wait for the next call, and this loop's iterators stay valid.
    auto loads = std::move(pendingLoads);
    pendingLoads.clear();
    for (auto& load : loads) {
        if (!load->read) {
            auto file = runtime.GetResources().ContentDirectory() / "Scenes" / (load->name + ".json");
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec)) {
                load->objects = TemplateLoader::LoadSceneFile(runtime.GetResources(), file);
            } else {
                Log::Error("{}: scene '{}' not found", file.string(), load->name);
            }
            load->read = true;
            // A missing and an invalid file both leave `objects` empty and end here, without a
            // scene.
            if (!load->objects) {
                load->operation->succeeded = false;
                load->operation->progress = 1;
                load->operation->done = true;
                continue;
            }
            load->operation->progress = 0.5f;
            pendingLoads.push_back(std::move(load));
            continue;
        }
        Scene* scene = CreateScene(load->name);
        scene->dependencies = std::move(load->objects->dependencies);
        scene->AddRoots(std::move(load->objects->roots));
        load->operation->progress = 1;
        load->operation->done = true;
    }
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>();
    Scene* scene = GetSceneByName(name);
    if (!scene) {
        operation->succeeded = false;
        operation->done = true;
        operation->progress = 1;
        return operation;
    }
    pendingUnloads.push_back({scene, operation});
    return operation;
}

void SceneManager::ProcessUnloads() {
    auto unloads = std::move(pendingUnloads);
    pendingUnloads.clear();
    for (auto& u : unloads) {
        // The pointer is only compared until it is found among the loaded scenes, since an earlier
        // request for the same scene may have freed it. The second request is then simply marked
        // done.
        auto it = std::find_if(scenes.begin(), scenes.end(), [&](auto& s) { return s.get() == u.scene; });
        if (it != scenes.end()) UnloadNow(u.scene);
        u.operation->progress = 1;
        u.operation->done = true;
    }
}

void SceneManager::UnloadNow(Scene* scene) {
    // Destroy every root with its callbacks; objects may destroy others meanwhile.
    while (!scene->roots.empty()) runtime.DestroyImmediate(scene->roots.back().get());
    scene->loaded = false;
    // Searched only now, because destroy callbacks may have added scenes and moved the vector's
    // storage.
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](auto& s) { return s.get() == scene; });
    // Taking ownership first delays the Scene's destructor to the end of the function, after the
    // list and `active` are updated.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes.erase(it);
    if (active == scene) active = scenes.empty() ? nullptr : scenes.front().get();
}

void SceneManager::UnloadAll() {
    pendingLoads.clear();
    while (!scenes.empty()) UnloadNow(scenes.back().get());
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (auto& s : scenes)
        if (s->Name() == name) return s.get();
    return nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    for (auto& s : scenes)
        if (s.get() == scene) {
            active = scene;
            return true;
        }
    return false;
}

}  // namespace Engine
