#pragma once
// A simple particle system: particles leave its object in a cone around its forward axis at
// StartSpeed, live StartLifetime seconds, fall with GravityModifier and fade out; emitted
// continuously (RateOverTime per second) and in bursts at set times of each cycle. The
// simulation runs on the scaled clock times SimulationSpeed. Drawn as camera-facing quads.
// A shape mesh (skinned or not) makes particles leave from its current vertex positions
// instead, so an effect can wrap a posed body.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Random.h"
#include "engine/render/Material.h"

namespace Engine {

class MeshRenderer;
class SkinnedMeshRenderer;

struct ParticleBurst {
    float Time = 0;
    int Count = 10;
    void Visit(FieldVisitor& v) {
        v("Time", Time);
        v("Count", Count);
    }
};

class ParticleSystem final : public Component {
    RAILSHOT_TYPE(ParticleSystem, "Engine.ParticleSystem")

public:
    float Duration = 1;
    bool Looping = false;
    bool PlayOnAwake = true;
    float StartLifetime = 1;
    float StartSpeed = 5;
    float StartSize = 0.2f;
    Color StartColor = Color::White();
    /// When set, a particle's colour blends from StartColor to EndColor over its life.
    bool ColorOverLifetime = false;
    Color EndColor = Color::White();
    float GravityModifier = 0;
    float SimulationSpeed = 1;
    float RateOverTime = 0;
    float ConeAngle = 25;  // degrees around forward
    /// Live particles move along with the object (hand-held effects); otherwise they stay where
    /// they were emitted in the world.
    bool LocalSpace = false;
    int MaxParticles = 1000;
    std::vector<ParticleBurst> Bursts;
    std::shared_ptr<Material> SharedMaterial;

    void Visit(FieldVisitor& v) override;

    struct Particle {
        Vector3 position, velocity;
        float age, lifetime, size;
        Color color;
    };

    /// Particles leave from the mesh's current (posed) vertex positions; null: from the object.
    /// Set in code; a shape that is destroyed falls back to the object's position.
    void SetShapeMesh(SkinnedMeshRenderer* mesh);
    void SetShapeMesh(MeshRenderer* mesh);
    bool HasShapeMesh() const { return bool(shapeSkinned) || bool(shapeRigid); }

    void Play();
    void Stop();  // stops emitting; live particles finish
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing; }
    /// Playing, or particles still alive.
    bool IsAlive() const { return playing || !particles.empty(); }
    size_t particleCount() const { return particles.size(); }
    const std::vector<Particle>& Particles() const { return particles; }
    /// Advances the simulation by `seconds` (already scaled by SimulationSpeed).
    void Simulate(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    /// Where each of `count` new particles starts: the object's position or shape vertices.
    std::vector<Vector3> EmitOrigins(int count);

    /// Carries live particles along by the object's motion since the last frame (LocalSpace).
    void FollowObject();

    std::vector<Particle> particles;
    Matrix4 lastLocalToWorld{1.0f};
    bool hasLastPose = false;
    Ref<SkinnedMeshRenderer> shapeSkinned;
    Ref<MeshRenderer> shapeRigid;
    float cycleTime = 0;
    float emitDebt = 0;
    bool playing = false;
    size_t nextBurst = 0;
};

}  // namespace Engine
