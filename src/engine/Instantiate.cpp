/*
 * Copies trees of game objects in two passes. The first builds new objects and components and
 * records each original with its copy in a clone map; the second copies the components' visited
 * fields and redirects references through that map. The passes cannot be merged, because a field
 * may refer to an object that is built later in the walk. Instantiate then hands the finished tree
 * to a parent or to a scene.
 */
#include "engine/Instantiate.h"

#include <cstring>

#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace Engine {
namespace {

/// Visits the destination; each field's source lies at the same offset from the source base.
class FieldCopier final : public FieldVisitor {
public:
    // Source and destination must be of the same type and addressed through the same base pointer,
    // otherwise equal offsets would not name equal fields.
    FieldCopier(const void* source, void* destination, const CloneMap& map) : map(map) {
        frames.push_back({static_cast<const char*>(source), static_cast<char*>(destination)});
    }

    void Value(std::string_view, bool& v) override { v = Source(v); }
    void Value(std::string_view, int& v) override { v = Source(v); }
    void Value(std::string_view, float& v) override { v = Source(v); }
    void Value(std::string_view, double& v) override { v = Source(v); }
    void Value(std::string_view, std::string& v) override { v = Source(v); }
    void Value(std::string_view, Vector2& v) override { v = Source(v); }
    void Value(std::string_view, Vector3& v) override { v = Source(v); }
    void Value(std::string_view, Vector4& v) override { v = Source(v); }
    void Value(std::string_view, Quaternion& v) override { v = Source(v); }
    void Value(std::string_view, Color& v) override { v = Source(v); }
    // The enum's type is unknown here, so exactly one int is copied; a visited enum must be
    // int-sized.
    void Enum(std::string_view, void* field, std::span<const std::string_view>) override {
        std::memcpy(field, SourceAddress(field), sizeof(int));
    }
    // A reference whose target has no entry in the map keeps the source's handle, so it still
    // names the original object.
    void ObjectRef(std::string_view, Handle& handle, const RefTarget&) override {
        const Handle& source = Source(handle);
        Object* copy = map.Find(source);
        handle = copy ? copy->GetHandle() : source;
    }
    void AssetRef(std::string_view, void* field, const AssetTarget& target) override {
        target.assign(field, target.read(SourceAddress(field)));
    }
    // A nested record lies inside its owner's memory, so the current frame's offsets still hold
    // and no new frame is needed.
    void Struct(std::string_view, void* record, void (*visit)(void*, FieldVisitor&)) override { visit(record, *this); }
    // Elements live in the vector's own storage, not at an offset from the owner, so each pair of
    // elements gets its own frame. The destination is resized first because its element addresses
    // are taken afterwards.
    void List(std::string_view, void* vector, const ListAccess& access) override {
        const void* source = SourceAddress(vector);
        size_t size = access.Size(source);
        access.Resize(vector, size);
        for (size_t i = 0; i < size; ++i) {
            frames.push_back({static_cast<const char*>(access.Element(const_cast<void*>(source), i)),
                              static_cast<char*>(access.Element(vector, i))});
            access.VisitElement(vector, i, *this);
            frames.pop_back();
        }
    }

private:
    struct Frame {
        const char* source;
        char* destination;
    };
    // A field 24 bytes past the frame's destination is read 24 bytes past its source.
    const void* SourceAddress(const void* field) const {
        const Frame& f = frames.back();
        return f.source + (static_cast<const char*>(field) - f.destination);
    }
    template <typename T>
    const T& Source(const T& field) const {
        return *static_cast<const T*>(SourceAddress(&field));
    }

    const CloneMap& map;
    std::vector<Frame> frames;
};

// Recurses parent first. Field values are not copied yet; `pairs` collects the components whose
// fields CloneTree fills in later.
std::unique_ptr<GameObject> CopyStructure(const GameObject& source, CloneMap& map,
                                          std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto copy = std::make_unique<GameObject>(source.Name());
    copy->SetTag(source.Tag());
    copy->SetLayer(source.Layer());
    copy->SetActive(source.activeSelf());
    const Transform& st = source.transform();
    Transform& ct = copy->transform();
    ct.SetLocalPositionAndRotation(st.localPosition(), st.localRotation());
    ct.SetLocalScale(st.localScale());
    map.Add(source, *copy);
    map.Add(st, ct);
    for (auto& component : source.Components()) {
        // The copy already has its own transform, which was filled in and mapped above.
        if (component.get() == &st) continue;
        const TypeInfo& type = component->GetTypeInfo();
        // A type without a factory is left out of the copy and of the map, so references to such a
        // component stay on the original.
        if (!type.create) continue;
        auto c = std::unique_ptr<Component>(static_cast<Component*>(type.create()));
        c->SetEnabled(component->IsEnabled());
        map.Add(*component, *c);
        // The raw pointer stays valid after the move below, since moving a unique_ptr does not
        // move the component.
        pairs.emplace_back(component.get(), c.get());
        copy->AttachComponent(std::move(c));
    }
    for (auto& child : source.Children()) {
        copy->AdoptChild(CopyStructure(*child, map, pairs));
    }
    return copy;
}

}  // namespace

void CopyFields(const Component& source, Component& destination, const CloneMap& map) {
    FieldCopier copier(&source, &destination, map);
    destination.Visit(copier);
}

void CopyVisitedFields(const void* source, void* destination, void (*visit)(void*, FieldVisitor&)) {
    // Nothing is ever added to this map, so ObjectRef keeps each handle as it is.
    static const CloneMap noRemapping;
    FieldCopier copier(source, destination, noRemapping);
    visit(destination, copier);
}

std::unique_ptr<GameObject> CloneTree(const GameObject& source, CloneMap* mapOut) {
    CloneMap localMap;
    CloneMap& map = mapOut ? *mapOut : localMap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto copy = CopyStructure(source, map, pairs);
    // By now the map covers the whole tree, so even a reference from the first child to the last
    // one finds its copy.
    for (auto& [from, to] : pairs) CopyFields(*from, *to, map);
    return copy;
}

GameObject* Instantiate(const GameObject& source, Transform* parent) {
    auto copy = CloneTree(source);
    copy->SetName(source.Name() + "(Clone)");
    // Taken before ownership moves to the parent or scene; the caller gets a non-owning pointer.
    GameObject* raw = copy.get();
    if (parent) {
        parent->gameObject().AdoptChild(std::move(copy));
    } else {
        Runtime::Current().Scenes().ActiveSceneOrNew().AddRoot(std::move(copy));
    }
    return raw;
}

GameObject* Instantiate(const GameObject& source, Vector3 position, Quaternion rotation, Transform* parent) {
    GameObject* copy = Instantiate(source, parent);
    // Set after parenting, so it replaces the placement copied from the source.
    copy->transform().SetPositionAndRotation(position, rotation);
    return copy;
}

}  // namespace Engine
