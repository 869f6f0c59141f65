/*
 * Turns a camera's transform, lens and Perlin noise into the CameraState it asks for. Enabling
 * stamps the camera with a growing activation number and lists it; Live searches that list.
 * UpdateNoise moves the noise clock and State samples it without changing it, so repeated calls
 * give the same noise until the clock or the Noise settings change.
 */
#include "engine/camera/VirtualCamera.h"

#include <stb_perlin.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/RenderList.h"

namespace Engine {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    t = Mathf::Clamp01(t);
    return {Vec::Lerp(a.position, b.position, t), Rotation::Slerp(a.rotation, b.rotation, t),
            Mathf::Lerp(a.fieldOfView, b.fieldOfView, t), Mathf::Lerp(a.nearClipPlane, b.nearClipPlane, t),
            Mathf::Lerp(a.farClipPlane, b.farClipPlane, t)};
}

void VirtualCamera::Visit(FieldVisitor& v) {
    v("Priority", Priority);
    v("FieldOfView", FieldOfView);
    v("NearClipPlane", NearClipPlane);
    v("FarClipPlane", FarClipPlane);
    v("Dutch", Dutch);
    v("Noise", Noise);
}

namespace {
/// Activations are counted per runtime: a camera's noise seed follows from its activation, and
/// a second runtime in the same process must shake its cameras like the first.
struct VirtualCameraActivations final : RuntimeService {
    explicit VirtualCameraActivations(Runtime&) {}
    uint64_t count = 0;
};
}  // namespace

void VirtualCamera::OnEnable() {
    activation = ++Runtime::Current().Service<VirtualCameraActivations>().count;
    // Seeds start at 1.3, so 0 can mark a seed not yet set; activation 1 gives 1 * 3.7 + 1.3 = 5.
    // Enabling again keeps the seed but renews the activation number.
    if (noiseSeed == 0) noiseSeed = float(activation % 97) * 3.7f + 1.3f;
    RenderList<VirtualCamera>::Add(this);
}

void VirtualCamera::OnDisable() { RenderList<VirtualCamera>::Remove(this); }

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    // Among priorities 10, 20 and 20, the 20 enabled later wins.
    for (VirtualCamera* c : RenderList<VirtualCamera>::Items())
        if (!best || c->Priority > best->Priority || (c->Priority == best->Priority && c->activation > best->activation))
            best = c;
    return best;
}

void VirtualCamera::UpdateNoise(float deltaTime) {
    if (!PreviousStateIsValid) noiseTime = 0;
    // Summing scaled steps lets a new frequency gain change the speed without a jump in the noise.
    noiseTime += deltaTime * Noise.FrequencyGain * Noise.Frequency;
}

void VirtualCamera::NoiseOffsets(Vector3& position, Vector3& rotation) const {
    // Six independent smooth signals in [-1, 1], one per axis of position and rotation.
    auto signal = [&](int channel) {
        return stb_perlin_noise3(noiseTime, noiseSeed + float(channel) * 17.1f, float(channel) * 5.3f, 0, 0, 0) * 2.0f;
    };
    float gain = Noise.AmplitudeGain;
    position = Vector3(signal(0), signal(1), signal(2)) * Noise.PositionAmplitude * gain;
    rotation = Vector3(signal(3), signal(4), signal(5)) * Noise.RotationAmplitude * gain;
}

CameraState VirtualCamera::State() const {
    CameraState s;
    const Transform& t = transform();
    Vector3 noisePosition, noiseRotation;
    NoiseOffsets(noisePosition, noiseRotation);
    // Roll is applied in the camera's own axes, and the position noise is then turned by the
    // rolled rotation, so it shakes along the tilted view.
    Quaternion rotation = t.rotation() * Rotation::AngleAxis(Dutch, Vec3::Forward);
    s.position = t.position() + Rotation::Rotate(rotation, noisePosition);
    s.rotation = rotation * Rotation::Euler(noiseRotation);
    s.fieldOfView = FieldOfView;
    s.nearClipPlane = NearClipPlane;
    s.farClipPlane = FarClipPlane;
    return s;
}

}  // namespace Engine
