#pragma once
// A static name for an event that lives in a runtime service: `Owner::Changed.Add(...)` reaches
// the current runtime's `Service::*Member`, so that each runtime has its own handlers and a new
// runtime starts with none. Removing, counting or clearing never creates the service; with no
// runtime left they do nothing.
#include <cstddef>
#include <utility>

#include "engine/Runtime.h"

namespace Engine {

template <typename Service, auto Member>
class ServiceEvent {
public:
    template <typename... A>
    void Add(A&&... args) const {
        Target().Add(std::forward<A>(args)...);
    }
    template <typename... A>
    bool Remove(A&&... args) const {
        auto* event = Existing();
        return event && event->Remove(std::forward<A>(args)...);
    }
    template <typename... A>
    void Raise(A&&... args) const {
        Target().Raise(std::forward<A>(args)...);
    }
    size_t Count() const {
        auto* event = Existing();
        return event ? event->Count() : 0;
    }
    bool Empty() const { return Count() == 0; }
    void Clear() const {
        if (auto* event = Existing()) event->Clear();
    }

private:
    static auto& Target() { return Runtime::Current().Service<Service>().*Member; }
    static auto* Existing() {
        Service* service = Runtime::HasCurrent() ? Runtime::Current().FindService<Service>() : nullptr;
        return service ? &(service->*Member) : nullptr;
    }
};

}  // namespace Engine
