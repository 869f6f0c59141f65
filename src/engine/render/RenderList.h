#pragma once
// The enabled drawables of one kind, kept by their OnEnable/OnDisable so that the renderer
// does not search the scene tree every frame. Pointers are valid between those two hooks. Each
// runtime has its own lists.
#include <algorithm>
#include <vector>

#include "engine/PerRuntime.h"

namespace Engine {

template <typename T>
class RenderList {
public:
    static std::vector<T*>& Items() { return items.Get(); }
    static void Add(T* item) { Items().push_back(item); }
    static void Remove(T* item) {
        std::vector<T*>* list = items.Find();
        if (!list) return;
        auto it = std::find(list->begin(), list->end(), item);
        if (it == list->end()) return;
        *it = list->back();
        list->pop_back();
    }

private:
    static inline constinit const PerRuntime<std::vector<T*>> items{};
};

}  // namespace Engine
