#include "engine/anim/StateMachineBehaviour.h"

#include <cstring>

namespace Engine {
namespace {

/// Visits the copy; each field's source lies at the same offset from the source's base
/// (both are the same type).
class BehaviourFieldCopier final : public FieldVisitor {
public:
    BehaviourFieldCopier(const void* source, void* destination) {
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
    void Enum(std::string_view, void* field, std::span<const std::string_view>) override {
        std::memcpy(field, SourceAddress(field), sizeof(int));
    }
    void ObjectRef(std::string_view, Handle& handle, const RefTarget&) override { handle = Source(handle); }
    void AssetRef(std::string_view, void* field, const AssetTarget& target) override {
        target.assign(field, target.read(SourceAddress(field)));
    }
    void Struct(std::string_view, void* record, void (*visit)(void*, FieldVisitor&)) override { visit(record, *this); }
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
    const void* SourceAddress(const void* field) const {
        const Frame& f = frames.back();
        return f.source + (static_cast<const char*>(field) - f.destination);
    }
    template <typename T>
    const T& Source(const T& field) const {
        return *static_cast<const T*>(SourceAddress(&field));
    }
    std::vector<Frame> frames;
};

}  // namespace

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::CloneBehaviour() const {
    const TypeInfo& type = GetTypeInfo();
    if (!type.create) return nullptr;
    std::unique_ptr<Object> created(type.create());
    auto* copy = dynamic_cast<StateMachineBehaviour*>(created.get());
    if (!copy) return nullptr;
    created.release();
    std::unique_ptr<StateMachineBehaviour> result(copy);
    BehaviourFieldCopier copier(this, copy);
    result->Visit(copier);
    return result;
}

}  // namespace Engine
