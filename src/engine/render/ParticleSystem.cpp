/*
 * Simulates particles on the CPU, with positions and velocities in world space. Each Update first
 * carries live particles along with the object if LocalSpace is set, then Simulate ages and moves
 * them, drops the expired ones and, while playing, emits from bursts and the continuous rate. Both
 * routes end in Emit, which caps the count and takes its start points from EmitOrigins. Stop ends
 * only the emission, so Update goes on until the last particle has expired.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Engine {

void ParticleSystem::Visit(FieldVisitor& v) {
    v("Duration", Duration);
    v("Looping", Looping);
    v("PlayOnAwake", PlayOnAwake);
    v("StartLifetime", StartLifetime);
    v("StartSpeed", StartSpeed);
    v("StartSize", StartSize);
    v("StartColor", StartColor);
    v("ColorOverLifetime", ColorOverLifetime);
    v("EndColor", EndColor);
    v("GravityModifier", GravityModifier);
    v("SimulationSpeed", SimulationSpeed);
    v("RateOverTime", RateOverTime);
    v("ConeAngle", ConeAngle);
    v("LocalSpace", LocalSpace);
    v("MaxParticles", MaxParticles);
    v("Bursts", Bursts);
    v("Material", SharedMaterial);
}

void ParticleSystem::OnEnable() {
    RenderList<ParticleSystem>::Add(this);
    if (PlayOnAwake) Play();
}

void ParticleSystem::OnDisable() { RenderList<ParticleSystem>::Remove(this); }

// Restarts the cycle but keeps live particles; Clear removes those.
void ParticleSystem::Play() {
    playing = true;
    cycleTime = 0;
    emitDebt = 0;
    nextBurst = 0;
    Simulate(0);  // bursts at time 0 come out at once
}

void ParticleSystem::Stop() { playing = false; }

void ParticleSystem::Clear() { particles.clear(); }

void ParticleSystem::SetShapeMesh(SkinnedMeshRenderer* mesh) {
    shapeSkinned = mesh;
    shapeRigid.Reset();
}

void ParticleSystem::SetShapeMesh(MeshRenderer* mesh) {
    shapeRigid = mesh;
    shapeSkinned.Reset();
}

std::vector<Vector3> ParticleSystem::EmitOrigins(int count) {
    std::vector<Vector3> origins;
    origins.reserve(size_t(std::max(count, 0)));
    auto randomVertex = [](const Mesh& mesh) { return size_t(Random::Range(0, int(mesh.VertexCount()))); };
    if (SkinnedMeshRenderer* skinned = shapeSkinned.Get(); skinned && skinned->SharedMesh &&
                                                           skinned->SharedMesh->VertexCount() > 0) {
        const Mesh& mesh = *skinned->SharedMesh;
        const std::vector<Matrix4>& bones = skinned->BoneMatrices();
        for (int i = 0; i < count; ++i) origins.push_back(skinned->PosedVertex(randomVertex(mesh), bones));
        return origins;
    }
    if (MeshRenderer* rigid = shapeRigid.Get()) {
        std::shared_ptr<const Mesh> mesh = rigid->GetMesh();
        if (mesh && mesh->VertexCount() > 0) {
            const Matrix4 toWorld = rigid->transform().localToWorldMatrix();
            for (int i = 0; i < count; ++i) origins.push_back(Vector3(toWorld * Vector4(mesh->positions[randomVertex(*mesh)], 1)));
            return origins;
        }
    }
    // Reached without a shape, or when its mesh is missing or has no vertices.
    origins.assign(size_t(std::max(count, 0)), transform().position());
    return origins;
}

void ParticleSystem::Emit(int count) {
    const Transform& t = transform();
    Quaternion rotation = t.rotation();
    // The clamp keeps the tangent finite, as it grows without bound toward 90 degrees.
    float spread = std::tan(Mathf::Clamp(ConeAngle, 0, 89) * Mathf::Deg2Rad);
    count = std::min(count, MaxParticles - int(particles.size()));
    if (count <= 0) return;
    const std::vector<Vector3> origins = EmitOrigins(count);
    for (int i = 0; i < count; ++i) {
        const Vector3 origin = origins[size_t(i)];
        // A direction inside the cone: uniform over the disc at distance 1.
        float angle = Random::Range(0.0f, 2 * Mathf::PI);
        // The square root evens out the area: a draw of 0.25 gives half the radius, so a quarter
        // of the particles land in the inner quarter of the disc.
        float radius = std::sqrt(Random::Range(0.0f, 1.0f)) * spread;
        Vector3 local = Vec::Normalized({std::cos(angle) * radius, std::sin(angle) * radius, 1});
        particles.push_back({origin, Rotation::Rotate(rotation, local) * StartSpeed, 0, StartLifetime, StartSize, StartColor});
    }
}

void ParticleSystem::Simulate(float dt) {
    Vector3 gravity(0, -9.81f * GravityModifier, 0);
    for (auto& p : particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        if (ColorOverLifetime) {
            const float k = Mathf::Clamp01(p.age / std::max(p.lifetime, 1e-4f));
            p.color = {Mathf::Lerp(StartColor.r, EndColor.r, k), Mathf::Lerp(StartColor.g, EndColor.g, k),
                       Mathf::Lerp(StartColor.b, EndColor.b, k), Mathf::Lerp(StartColor.a, EndColor.a, k)};
        }
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing) return;
    cycleTime += dt;
    // Bursts of this cycle whose time has come.
    while (nextBurst < Bursts.size() || (Looping && cycleTime >= Duration && Duration > 0)) {
        // Bursts fire in list order, and one that is not yet due holds back those after it, so the
        // list has to be sorted by Time.
        if (nextBurst < Bursts.size() && Bursts[nextBurst].Time <= cycleTime) {
            Emit(Bursts[nextBurst].Count);
            ++nextBurst;
            continue;
        }
        if (cycleTime < Duration || Duration <= 0) break;
        if (!Looping) break;
        // Subtracting keeps the overshoot: with Duration 1, a cycleTime of 2.5 wraps twice and
        // leaves 0.5, and the bursts due in each cycle fire on the way.
        cycleTime -= Duration;
        nextBurst = 0;
    }
    // Fractions carry over between steps: at 10 per second and steps of 0.016 s the debt grows by
    // 0.16, and the seventh step emits one and keeps 0.12. Particles refused at MaxParticles are
    // deducted too, so no backlog builds up.
    emitDebt += RateOverTime * dt;
    int whole = int(emitDebt);
    if (whole > 0) {
        Emit(whole);
        emitDebt -= float(whole);
    }
    if (!Looping && cycleTime >= Duration) playing = false;
}

void ParticleSystem::FollowObject() {
    const Matrix4 now = transform().localToWorldMatrix();
    if (hasLastPose && now != lastLocalToWorld) {
        // Takes a world point into the object's previous frame and out through its current one.
        // Velocities use w = 0, so they turn with the object but are not shifted by its movement.
        const Matrix4 delta = now * glm::inverse(lastLocalToWorld);
        for (auto& p : particles) {
            p.position = Vector3(delta * Vector4(p.position, 1));
            p.velocity = Vector3(delta * Vector4(p.velocity, 0));
        }
    }
    lastLocalToWorld = now;
    hasLastPose = true;
}

void ParticleSystem::Update() {
    // Runs even when idle so that the stored pose stays current; otherwise the first particles
    // after a pause would be shifted by all the movement since.
    if (LocalSpace) FollowObject();
    if (!IsAlive()) return;
    Simulate(Time::deltaTime() * std::max(0.0f, SimulationSpeed));
}

}  // namespace Engine
