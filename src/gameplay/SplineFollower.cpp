/*
 * The control points are turned into a cached list of samples with the running distance to each,
 * and a distance along the path is looked up in that list. Update advances the travelled distance
 * by speed and hands the resulting pose to the custom updater if there is one, otherwise to the
 * transform.
 */
#include "gameplay/SplineFollower.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Transform.h"
#include "gameplay/ISplineMotionUpdater.h"

namespace Classes::Impl::Gameplay {

namespace {

constexpr int SamplesPerSegment = 16;

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the tangents, which at p1 is (p2 -
// p0) / 2.
Engine::Vector3 CatmullRom(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2, Engine::Vector3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

}  // namespace

void SplineFollower::Visit(Engine::FieldVisitor& v) {
    v("Points", Points);
    v("Speed", Speed);
    v("FaceAlongPath", FaceAlongPath);
}

void SplineFollower::Sample() const {
    if (sampledPoints == Points.size() && !samples.empty()) return;
    samples.clear();
    distances.clear();
    sampledPoints = Points.size();
    if (Points.empty()) return;
    samples.push_back(Points.front());
    distances.push_back(0);
    const size_t n = Points.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        // The end segments lack an outer neighbour, so the end point itself stands in for it.
        const Engine::Vector3 p0 = Points[i == 0 ? 0 : i - 1];
        const Engine::Vector3 p3 = Points[std::min(i + 2, n - 1)];
        // Starts at 1 because the segment's start is already the last sample; three points give 1
        // + 2 * 16 = 33 samples.
        for (int s = 1; s <= SamplesPerSegment; ++s) {
            const Engine::Vector3 p = CatmullRom(p0, Points[i], Points[i + 1], p3, float(s) / SamplesPerSegment);
            distances.push_back(distances.back() + glm::length(p - samples.back()));
            samples.push_back(p);
        }
    }
}

float SplineFollower::Length() const {
    Sample();
    return distances.empty() ? 0.0f : distances.back();
}

void SplineFollower::Evaluate(float distance, Engine::Vector3& position, Engine::Quaternion& rotation) const {
    Sample();
    if (samples.size() < 2) {
        if (!samples.empty()) position = samples.front();
        return;
    }
    distance = std::clamp(distance, 0.0f, distances.back());
    // The first stored distance is 0, so the search lands at 1 or later and i - 1 is valid; at the
    // very end it is held to the last sample. With distances 0, 1, 3 and a distance of 2, i is 2
    // and the position lies halfway between samples 1 and 2.
    const size_t i = std::min<size_t>(
        std::upper_bound(distances.begin(), distances.end(), distance) - distances.begin(), samples.size() - 1);
    const size_t a = i - 1;
    const float span = distances[i] - distances[a];
    position = samples[a] + (samples[i] - samples[a]) * (span > 0 ? (distance - distances[a]) / span : 0.0f);
    Engine::Vector3 along = samples[i] - samples[a];
    // Only the heading follows the path; on a vertical stretch the caller's rotation stays.
    along.y = 0;
    if (FaceAlongPath && glm::length(along) > 1e-5f) rotation = Engine::Rotation::LookRotation(glm::normalize(along));
}

void SplineFollower::Play() { following = true; }

void SplineFollower::Update() {
    if (!following) return;
    travelled = std::min(travelled + Speed * Engine::Time::deltaTime(), Length());
    // Seeded from the current pose, because Evaluate may leave either value untouched.
    Engine::Vector3 position = transform().position();
    Engine::Quaternion rotation = transform().rotation();
    Evaluate(travelled, position, rotation);
    if (customUpdater) customUpdater->ApplySplineMotion(position, rotation);
    else transform().SetPositionAndRotation(position, rotation);
    // The clamp above makes the travelled distance equal the length exactly at the end, so this
    // test is reached.
    if (travelled >= Length()) following = false;
}

}  // namespace Classes::Impl::Gameplay
