/*
 * Copies the field of view and both clip planes from Target to the camera on its own object at
 * each LateUpdate, if both cameras exist.
 */
#include "gameplay/SyncFOV.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"

namespace Classes::Impl::Gameplay {

void SyncFOV::Visit(Engine::FieldVisitor& v) { v("Target", Target); }

void SyncFOV::LateUpdate() {
    Engine::Camera* target = Target.Get();
    Engine::Camera* own = gameObject().GetComponent<Engine::Camera>();
    if (!target || !own) return;
    own->FieldOfView = target->FieldOfView;
    own->NearClipPlane = target->NearClipPlane;
    own->FarClipPlane = target->FarClipPlane;
}

}  // namespace Classes::Impl::Gameplay
