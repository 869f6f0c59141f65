#include "gameplay/Door.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/Events.h"

namespace Classes::Impl::Gameplay {

void Door::OnKickHit(Player*) {
    if (kicked) return;
    kicked = true;
    if (Engine::GameObject* hinge = gameObject().FindChild(HingeName)) {
        Engine::Ref<Engine::Transform> t(&hinge->transform());
        const Engine::Quaternion open = Engine::Rotation::Euler(0, OpenAngle, 0);
        Engine::Runtime::Current()
            .Tweens()
            .To([t] { return t ? t->localRotation() : Engine::QuatIdentity(); },
                [t](Engine::Quaternion q) {
                    if (t) t->SetLocalRotation(q);
                },
                open, OpenTime)
            .SetEase(Engine::Ease::OutQuad)
            .SetTarget(this);
    }
    Events::OnDoorKicked(this);
}

void Door::Setup(Maps::MapLoadMode) {
    kicked = false;
    Engine::Runtime::Current().Tweens().Kill(this);
    if (Engine::GameObject* hinge = gameObject().FindChild(HingeName))
        hinge->transform().SetLocalRotation(Engine::QuatIdentity());
}

void Door::OnDestroy() { Engine::Runtime::Current().Tweens().Kill(this); }

}  // namespace Classes::Impl::Gameplay
