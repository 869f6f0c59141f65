#pragma once
// The enabled drawables of one kind, kept by their OnEnable/OnDisable so that the renderer
// does not search the scene tree every frame. Pointers are valid between those two hooks.
#include <algorithm>
#include <vector>

namespace Engine {

template <typename T>
class RenderList {
public:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
    static void Add(T* item) { Items().push_back(item); }
    static void Remove(T* item) {
        auto& items = Items();
        auto it = std::find(items.begin(), items.end(), item);
        if (it == items.end()) return;
        *it = items.back();
        items.pop_back();
    }
};

}  // namespace Engine
