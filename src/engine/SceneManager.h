#pragma once
// Loads named scenes ("Loader", "Main") from content/Scenes/<name>.json, additively; keeps
// the active scene; unloads scenes at the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Runtime;
class Scene;
class GameObject;

/// Progress of a background scene load or unload.
class AsyncOperation {
public:
    float Progress() const { return progress; }
    bool IsDone() const { return done; }
    /// False when the scene could not be loaded (the operation is done at once).
    bool Succeeded() const { return succeeded; }

private:
    friend class SceneManager;
    float progress = 0;
    bool done = false;
    bool succeeded = true;
};

class SceneManager {
public:
    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    /// An empty scene, added to the loaded ones (made active when it is the first).
    Scene* CreateScene(std::string name);
    /// Loads a scene file at once, added to the loaded scenes. Null (and one error line) when
    /// the file is missing or invalid.
    Scene* LoadScene(std::string_view name);
    /// Loads over the next frames: the file is read in the first frame, the objects are
    /// created and woken in the second.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    /// Unloads at the end of this frame: every object is destroyed with its callbacks.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    void UnloadAll();

    Scene* GetSceneByName(std::string_view name) const;
    Scene* GetActiveScene() const { return active; }
    /// The active scene, creating an empty "Untitled" scene when none is loaded.
    Scene& ActiveSceneOrNew();
    bool SetActiveScene(Scene* scene);
    size_t SceneCount() const { return scenes.size(); }
    Scene* GetSceneAt(size_t index) const { return scenes[index].get(); }

    /// Frame-loop hooks.
    void AdvanceAsyncOperations();
    void ProcessUnloads();

    /// Creates objects in the active scene (a scene named "Untitled" is created if none).
    GameObject* CreateGameObject(std::string name);

private:
    struct PendingLoad;
    struct PendingUnload {
        Scene* scene;
        std::shared_ptr<AsyncOperation> operation;
    };
    void UnloadNow(Scene* scene);

    Runtime& runtime;
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* active = nullptr;
    std::vector<std::unique_ptr<PendingLoad>> pendingLoads;
    std::vector<PendingUnload> pendingUnloads;
};

}  // namespace Engine
