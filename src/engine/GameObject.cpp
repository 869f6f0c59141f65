/*
 * Keeps the object tree consistent: who owns each object, which scene it is in, and whether it is
 * active. An object is held by one list, either its parent's children or a scene's roots, and
 * OwnerList picks that list for sibling order and detaching. SetParent and AdoptChild update owner
 * and scene first and refresh the active flag after, because that flag is computed from both.
 * Activation and added components go to the current runtime's behaviour runner; with no runtime,
 * the tree still works as plain data.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/PerRuntime.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace Engine {
namespace {

struct LayerListenerEntry {
    GameObject::LayerListener listener;
    void* context;
};

// The current runtime's listeners (its physics world).
constinit const PerRuntime<std::vector<LayerListenerEntry>> layerListeners{};

}  // namespace

GameObject::GameObject(std::string name_) : Object(std::move(name_)) {
    auto t = std::make_unique<Transform>();
    // The components list owns the Transform and transform_ only points at it. Being first in the
    // list, it is the last component the destructor pops, so other components can still reach it
    // while they are destroyed.
    t->owner = this;
    transform_ = t.get();
    components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, then components, each in reverse order of creation.
    while (!children.empty()) children.pop_back();
    while (!components.empty()) components.pop_back();
}

void GameObject::SetLayer(int value) {
    if (value < 0 || value > 31) {
        Log::Warning("GameObject '{}': layer {} is outside 0..31", name, value);
        return;
    }
    if (layer == value) return;
    layer = value;
    // Objects may be built with no runtime (a template read by a tool): nobody listens then.
    auto* listeners = layerListeners.Find();
    // The size is read again on each pass, so a listener that adds another does not break the
    // loop.
    for (size_t i = 0; listeners && i < listeners->size(); ++i) (*listeners)[i].listener(*this, (*listeners)[i].context);
}

void GameObject::AddLayerListener(LayerListener listener, void* context) {
    // Duplicates are kept: a pair added twice is called twice per change, and one
    // RemoveLayerListener call drops both.
    layerListeners.Get().push_back({listener, context});
}

void GameObject::RemoveLayerListener(LayerListener listener, void* context) {
    auto* list = layerListeners.Find();  // none left while the runtime closes
    if (list) std::erase_if(*list, [&](const LayerListenerEntry& l) { return l.listener == listener && l.context == context; });
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    // The parent's stored flag stands for all ancestors, so a parent must be refreshed before its
    // children.
    bool shouldBeActive = activeSelf_ && scene && scene->IsLoaded() && !destroyPending &&
                          (!parent || parent->activeInHierarchy_);
    if (shouldBeActive == activeInHierarchy_) return;
    if (!Runtime::HasCurrent()) {
        activeInHierarchy_ = shouldBeActive;
        return;
    }
    auto& runner = Runtime::Current().Behaviours();
    if (shouldBeActive)
        runner.Activate(*this);
    else
        runner.Deactivate(*this);
}

size_t GameObject::SiblingIndex() const {
    const auto* list = const_cast<GameObject*>(this)->OwnerList();
    // An object in no list, such as the top of a template, also reports 0, so 0 does not prove
    // that it has siblings after it.
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return i;
    return 0;
}

void GameObject::SetAsLastSibling() {
    auto* list = OwnerList();
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [this](const auto& o) { return o.get() == this; });
    if (it == list->end() || std::next(it) == list->end()) return;
    // Rotating keeps the order of the others: moving B in A, B, C, D gives A, C, D, B.
    std::rotate(it, std::next(it), list->end());
    if (parent) parent->NotifyChildrenChanged();
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    // Each pass takes one name off the path: "a/b" looks for child "a", then for "b" under it. The
    // first sibling with a matching name wins and later namesakes are not tried. An empty path
    // returns this object itself.
    while (!path.empty() && current) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (auto& child : current->children)
            if (child->Name() == part) {
                next = child.get();
                break;
            }
        current = next;
    }
    return const_cast<GameObject*>(current);
}

std::vector<std::unique_ptr<GameObject>>* GameObject::OwnerList() {
    return parent ? &parent->children : rootList;
}

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto* list = OwnerList();
    if (!list) return nullptr;
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (it->get() == this) {
            // Ownership is taken out before the erase, which would otherwise destroy this object
            // in the middle of its own method.
            std::unique_ptr<GameObject> self = std::move(*it);
            list->erase(it);
            GameObject* formerParent = parent;
            parent = nullptr;
            rootList = nullptr;
            if (formerParent) formerParent->NotifyChildrenChanged();
            return self;
        }
    }
    return nullptr;
}

void GameObject::NotifyChildrenChanged() {
    for (size_t i = 0; i < components.size(); ++i) {
        // The reference is to the component, not to its slot in the list, so it survives a
        // callback that adds components and makes the list grow.
        Component& c = *components[i];
        if (c.awoken && !c.destroyed) c.OnTransformChildrenChanged();
    }
}

void GameObject::SetSceneRecursive(Scene* value) {
    scene = value;
    for (auto& child : children) child->SetSceneRecursive(value);
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPose) {
    // Nothing to do when already under that parent or already a root. A template's top object has
    // neither, so a null parent takes it on to the error below.
    if (newParent == parent && (newParent || rootList)) return;
    // Walking up from the new parent finds this object if it is an ancestor; attaching there would
    // make a cycle that owns itself.
    for (GameObject* p = newParent; p; p = p->parent) {
        if (p == this) {
            Log::Error("GameObject '{}': cannot become a child of its own descendant", name);
            return;
        }
    }
    Scene* targetScene = newParent ? newParent->scene : scene;
    if (!newParent && !targetScene) {
        Log::Error("GameObject '{}': a template object cannot become a root", name);
        return;
    }
    // The world pose must be read before detaching, while the old parent still contributes to it.
    Vector3 worldPosition = transform_->position();
    Quaternion worldRotation = transform_->rotation();
    Vector3 worldScale = transform_->lossyScale();

    std::unique_ptr<GameObject> self = DetachFromOwner();
    // The top of a template has no owner list to leave, so the call ends here with nothing
    // changed; AdoptChild is the way in for such objects.
    if (!self) return;
    if (newParent) {
        parent = newParent;
        newParent->children.push_back(std::move(self));
        newParent->NotifyChildrenChanged();
    } else {
        rootList = &targetScene->roots;
        targetScene->roots.push_back(std::move(self));
    }
    if (scene != targetScene) SetSceneRecursive(targetScene);
    transform_->MarkDirty();
    if (keepWorldPose) {
        transform_->SetPositionAndRotation(worldPosition, worldRotation);
        Vector3 parentScale = newParent ? newParent->transform().lossyScale() : Vec3::One;
        // A world scale of 6 under a parent scale of 2 gives a local scale of 3. On an axis where
        // the parent is nearly 0, the world value is used as it is instead of dividing.
        auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-8f ? a / b : a; };
        transform_->SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                                   safeDiv(worldScale.z, parentScale.z)});
    }
    RefreshActiveInHierarchy();
}

GameObject* GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    GameObject* c = child.get();
    c->parent = this;
    c->rootList = nullptr;
    children.push_back(std::move(child));
    // The scene is passed down to the whole subtree before the active refresh, which reads it.
    c->SetSceneRecursive(scene);
    c->transform().MarkDirty();
    c->RefreshActiveInHierarchy();
    NotifyChildrenChanged();
    return c;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    // The kind check is what makes the static_cast below valid.
    if (type.kind != TypeKind::Component || !type.create) {
        Log::Error("GameObject '{}': cannot add '{}': not a creatable component type", name, type.name);
        return nullptr;
    }
    return AttachComponent(std::unique_ptr<Component>(static_cast<Component*>(type.create())));
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* c = component.get();
    c->owner = this;
    components.push_back(std::move(component));
    // The owner is already set when the runner hears of the component. On an inactive object it is
    // only stored.
    if (activeInHierarchy_ && Runtime::HasCurrent()) Runtime::Current().Behaviours().ComponentAdded(*c);
    return c;
}

}  // namespace Engine
