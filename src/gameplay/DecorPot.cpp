/*
 * Plays a staged sequence one step per use, with a counter choosing between swapping the pots,
 * turning the big one and flying it at the camera. The turn and the flight are tweens that belong
 * to this object, and the flight's completion shows the black screen and uses the finishing
 * usable. From the third use on, Update also keeps the pot facing the camera.
 */
#include "gameplay/DecorPot.h"

#include "engine/FeedbackPlayer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/Player.h"

namespace Classes::Impl::Gameplay {

namespace {

// Null when there is no player or the player has no camera; callers then leave the pot where it
// is.
const Engine::Transform* PlayerView() {
    if (!Player::IsExist()) return nullptr;
    const Engine::VirtualCamera* eye = Player::Instance()->VirtualCamera.Get();
    return eye ? &eye->transform() : nullptr;
}

}  // namespace

void DecorPot::Visit(Engine::FieldVisitor& v) {
    Usable::Visit(v);
    v("SmallPot", SmallPot);
    v("BigPot", BigPot);
    v("BigPotMovement", BigPotMovement);
    v("BlackUI", BlackUI);
    v("FinishUsable", FinishUsable);
}

void DecorPot::Setup(Maps::MapLoadMode) {
    if (!BigPot) Engine::Log::Error("DecorPot '{}': no big pot; its uses only count", gameObject().Name());
    if (!FinishUsable)
        Engine::Log::Error("DecorPot '{}': no finishing usable; the pot's flight ends on the black screen",
                           gameObject().Name());
}

// Both tweens name this object as their target, so one call ends whichever is still running.
void DecorPot::OnDestroy() { Engine::Runtime::Current().Tweens().Kill(this); }

void DecorPot::Use(Engine::GameObject* user) {
    switch (useNumber) {
        case 0: Grow(); break;
        case 1: TurnToPlayer(); break;
        case 2: FlyAtPlayer(user); break;
        default: break;
    }
    ++useNumber;
}

void DecorPot::Grow() {
    if (Engine::GameObject* small = SmallPot.Get()) small->SetActive(false);
    if (Engine::GameObject* big = BigPot.Get()) big->SetActive(true);
}

// Dropping the height difference keeps the pot upright: only its heading follows the camera.
bool DecorPot::FacingCamera(Engine::Quaternion& rotation) const {
    const Engine::Transform* view = PlayerView();
    const Engine::GameObject* big = BigPot.Get();
    if (!view || !big) return false;
    Engine::Vector3 toView = view->position() - big->transform().position();
    toView.y = 0;
    // With the camera straight above or below the pot the flattened offset is almost zero, and
    // normalising it would give no usable direction.
    if (glm::length(toView) < 1e-5f) return false;
    rotation = Engine::Rotation::LookRotation(glm::normalize(toView));
    return true;
}

void DecorPot::TurnToPlayer() {
    Engine::Quaternion facing;
    if (!FacingCamera(facing)) return;
    // The target rotation is fixed when the turn begins, so a camera that moves during the turn is
    // not followed. The pot is held by Ref because it may be destroyed before the tween ends.
    Engine::Ref<Engine::Transform> pot(&BigPot->transform());
    Engine::Runtime::Current()
        .Tweens()
        .To([pot] { return pot ? pot->rotation() : Engine::QuatIdentity(); },
            [pot](Engine::Quaternion q) {
                if (Engine::Transform* t = pot.Get()) t->SetRotation(q);
            },
            facing, TurnTime)
        .SetUpdate(true)
        .SetTarget(this);
}

void DecorPot::FlyAtPlayer(Engine::GameObject* user) {
    Engine::GameObject* big = BigPot.Get();
    const Engine::Transform* view = PlayerView();
    if (!big || !view) return;
    if (Engine::FeedbackPlayer* feedbacks = big->GetComponent<Engine::FeedbackPlayer>()) feedbacks->Play();
    Engine::Ref<Engine::Transform> pot(&big->transform());
    Engine::Ref<DecorPot> self(this);
    Engine::Ref<Engine::GameObject> userRef(user);
    // The destination is one unit in front of the camera as it stands now; later camera movement
    // does not shift it.
    Engine::Runtime::Current()
        .Tweens()
        .To([pot] { return pot ? pot->position() : Engine::Vector3(0); },
            [pot](Engine::Vector3 p) {
                if (Engine::Transform* t = pot.Get()) t->SetPosition(p);
            },
            view->position() + view->forward(), BigPotMovement.Time)
        .SetEase(BigPotMovement.Ease)
        .SetUpdate(true)
        .SetTarget(this)
        .OnComplete([self, userRef] {
            if (DecorPot* decor = self.Get()) decor->Arrived(userRef.Get());
        });
}

void DecorPot::Arrived(Engine::GameObject* user) {
    if (Engine::GameObject* black = BlackUI.Get()) black->SetActive(true);
    if (Usable* finish = FinishUsable.Get()) finish->Use(user);
}

void DecorPot::Update() {
    // Use raises the counter after its step, so 3 means the flight has begun. BigPot can be
    // dereferenced below because FacingCamera succeeds only when the pot exists.
    if (useNumber < 3) return;
    Engine::Quaternion facing;
    if (FacingCamera(facing)) BigPot->transform().SetRotation(facing);
}

}  // namespace Classes::Impl::Gameplay
