#pragma once
// A map object that does something when it is used: the recorded run uses it by guid, an enemy
// uses the usable it stands on when its action starts, one usable may use another.
#include <vector>

#include "engine/Event.h"
#include "engine/ui/ButtonCall.h"
#include "gameplay/maps/MapObject.h"

namespace Classes::Impl::Gameplay {

class Usable : public Maps::MapObject {
    RAILSHOT_TYPE(Usable, "Classes.Impl.Gameplay.Usable")

public:
    /// Authored calls run on every use.
    std::vector<Engine::ButtonCall> OnUsed;
    Engine::Event<Engine::GameObject*> Used;
    /// Every raised use of any usable (the trace lists them).
    static Engine::Event<Usable*, Engine::GameObject*> AnyUsed;

    /// The base raises the use (its calls and the event) for `user`.
    virtual void Use(Engine::GameObject* user);
    /// An enemy died while it was inside this usable.
    virtual void OnUserDead(Engine::GameObject* /*user*/) {}

    /// The usable on `object` or its nearest ancestor, unless that is on the map's root.
    static Usable* Around(Engine::GameObject& object);
    /// The first active usable of the loaded map with this guid, or null.
    static Usable* FindInLoadedMap(const std::string& guid);

    /// "Use" from an authored call uses it with no user.
    bool InvokeMethod(std::string_view method) override;
    void Visit(Engine::FieldVisitor& v) override;

protected:
    void RaiseUsed(Engine::GameObject* user);
};

}  // namespace Classes::Impl::Gameplay
