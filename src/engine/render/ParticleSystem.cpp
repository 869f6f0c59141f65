#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/render/RenderList.h"

namespace Engine {

void ParticleSystem::Visit(FieldVisitor& v) {
    v("Duration", Duration);
    v("Looping", Looping);
    v("PlayOnAwake", PlayOnAwake);
    v("StartLifetime", StartLifetime);
    v("StartSpeed", StartSpeed);
    v("StartSize", StartSize);
    v("StartColor", StartColor);
    v("GravityModifier", GravityModifier);
    v("SimulationSpeed", SimulationSpeed);
    v("RateOverTime", RateOverTime);
    v("ConeAngle", ConeAngle);
    v("MaxParticles", MaxParticles);
    v("Bursts", Bursts);
    v("Material", SharedMaterial);
}

void ParticleSystem::OnEnable() {
    RenderList<ParticleSystem>::Add(this);
    if (PlayOnAwake) Play();
}

void ParticleSystem::OnDisable() { RenderList<ParticleSystem>::Remove(this); }

void ParticleSystem::Play() {
    playing = true;
    cycleTime = 0;
    emitDebt = 0;
    nextBurst = 0;
    Simulate(0);  // bursts at time 0 come out at once
}

void ParticleSystem::Stop() { playing = false; }

void ParticleSystem::Clear() { particles.clear(); }

void ParticleSystem::Emit(int count) {
    const Transform& t = transform();
    Vector3 origin = t.position();
    Quaternion rotation = t.rotation();
    float spread = std::tan(Mathf::Clamp(ConeAngle, 0, 89) * Mathf::Deg2Rad);
    for (int i = 0; i < count && int(particles.size()) < MaxParticles; ++i) {
        // A direction inside the cone: uniform over the disc at distance 1.
        float angle = Random::Range(0.0f, 2 * Mathf::PI);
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
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing) return;
    cycleTime += dt;
    // Bursts of this cycle whose time has come.
    while (nextBurst < Bursts.size() || (Looping && cycleTime >= Duration && Duration > 0)) {
        if (nextBurst < Bursts.size() && Bursts[nextBurst].Time <= cycleTime) {
            Emit(Bursts[nextBurst].Count);
            ++nextBurst;
            continue;
        }
        if (cycleTime < Duration || Duration <= 0) break;
        if (!Looping) break;
        cycleTime -= Duration;
        nextBurst = 0;
    }
    emitDebt += RateOverTime * dt;
    int whole = int(emitDebt);
    if (whole > 0) {
        Emit(whole);
        emitDebt -= float(whole);
    }
    if (!Looping && cycleTime >= Duration) playing = false;
}

void ParticleSystem::Update() {
    if (!IsAlive()) return;
    Simulate(Time::deltaTime() * std::max(0.0f, SimulationSpeed));
}

}  // namespace Engine
