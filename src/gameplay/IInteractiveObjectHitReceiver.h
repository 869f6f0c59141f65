#pragma once
// Anything a flying loose object knocks down (enemies). A scripted hit comes without a collision.
namespace Engine {
struct Collision;
}

namespace Classes::Impl::Gameplay {

class InteractiveObject;

class IInteractiveObjectHitReceiver {
public:
    virtual void OnInteractiveObjectCollision(InteractiveObject& object, const Engine::Collision* collision) = 0;

protected:
    ~IInteractiveObjectHitReceiver() = default;
};

}  // namespace Classes::Impl::Gameplay
