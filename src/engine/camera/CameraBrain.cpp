/*
 * Picks the live virtual camera, turns its state into an output, blended with the previous view
 * where needed, and writes that to the object's transform and camera. The system calls
 * ManualUpdate once per frame for each active brain, with scaled or unscaled time. The last output
 * is kept between updates because the next blend starts from it.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/GameObject.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderList.h"

namespace Engine {

void CameraBrain::Visit(FieldVisitor& v) {
    v("UpdateMethod", UpdateMethod);
    v("IgnoreTimeScale", IgnoreTimeScale);
    v("DefaultBlend", DefaultBlend);
    v("DefaultBlendTime", DefaultBlendTime);
}

void CameraBrain::OnEnable() {
    RenderList<CameraBrain>::Add(this);
    if (Runtime::HasCurrent()) Runtime::Current().Service<CameraBrainSystem>();
}

void CameraBrain::OnDisable() { RenderList<CameraBrain>::Remove(this); }

void CameraBrain::ManualUpdate(float dt) {
    // Noise advances for all listed cameras, live or not, and even when none is live.
    for (VirtualCamera* c : RenderList<VirtualCamera>::Items()) c->UpdateNoise(dt);
    VirtualCamera* current = VirtualCamera::Live();
    if (!current) return;
    bool cut = !current->PreviousStateIsValid || !hasOutput;
    if (current != live.Get()) {
        bool blend = !cut && live && DefaultBlend != CameraBlendStyle::Cut && DefaultBlendTime > 0;
        // The start is the last output, possibly itself mid-blend, so changing cameras during a
        // blend does not jump. Elapsed time starts at zero, so this update still shows the old
        // view.
        blendFrom = output;
        blendTime = blend ? DefaultBlendTime : 0;
        blendElapsed = 0;
        live = current;
    } else if (IsBlending()) {
        blendElapsed += dt;
    }
    if (cut) blendTime = 0;
    current->PreviousStateIsValid = true;
    output = current->State();
    if (IsBlending()) {
        float t = blendElapsed / blendTime;
        // Eases both ends: 0.25 becomes about 0.156, and 0.5 stays 0.5.
        if (DefaultBlend == CameraBlendStyle::EaseInOut) t = t * t * (3 - 2 * t);
        output = CameraState::Lerp(blendFrom, output, t);
    }
    hasOutput = true;
    Apply();
}

void CameraBrain::Apply() {
    transform().SetPositionAndRotation(output.position, output.rotation);
    if (Camera* camera = GetComponent<Camera>()) {
        camera->FieldOfView = output.fieldOfView;
        camera->NearClipPlane = output.nearClipPlane;
        camera->FarClipPlane = output.farClipPlane;
    }
}

CameraBrainSystem::CameraBrainSystem(Runtime& rt) : runtime(rt) { runtime.AddSystem(FramePhase::CameraBrain, this); }

CameraBrainSystem::~CameraBrainSystem() { runtime.RemoveSystem(this); }

void CameraBrainSystem::RunPhase(FramePhase phase, Runtime& rt) {
    if (phase != FramePhase::CameraBrain) return;
    auto brains = RenderList<CameraBrain>::Items();  // a copy: an update may enable or disable
    for (CameraBrain* brain : brains) {
        // The copy may still hold a brain that an earlier update destroyed or disabled.
        if (!IsAlive(brain) || !brain->IsActiveAndEnabled()) continue;
        brain->ManualUpdate(brain->IgnoreTimeScale ? rt.GetClock().unscaledDeltaTime() : rt.GetClock().deltaTime());
    }
}

}  // namespace Engine
