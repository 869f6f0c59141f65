/*
 * Once used, the rocket keeps its launch flag for good, and each update turns the exhaust and
 * flame to match that flag before moving the transform along its own up axis.
 */
#include "gameplay/Rocket.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/maps/Map.h"

namespace Classes::Impl::Gameplay {

void Rocket::Visit(Engine::FieldVisitor& v) {
    Usable::Visit(v);
    v("Speed", Speed);
    v("SpeedMlpByTimeScale", SpeedMlpByTimeScale);
    v("RocketRenderer", RocketRenderer);
    v("RocketFXRenderer", RocketFXRenderer);
}

void Rocket::Setup(Maps::MapLoadMode) {
    if (!RocketRenderer && !RocketFXRenderer)
        Engine::Log::Error("Rocket '{}': no exhaust renderer nor flame object; it flies without them",
                           gameObject().Name());
    ShowFlight(isLaunched);
}

float Rocket::SpeedFactor(float timeScale) const {
    return SpeedMlpByTimeScale.Keys.empty() ? 1.0f : SpeedMlpByTimeScale.Evaluate(timeScale);
}

void Rocket::Use(Engine::GameObject* user) {
    isLaunched = true;
    RaiseUsed(user);
}

void Rocket::OnUserDead(Engine::GameObject* user) {
    const Maps::Map* map = Maps::Map::Loaded();
    // Moving the dead user under the map object ends its ride; with no map loaded it keeps its
    // present parent.
    if (user && map) user->SetParent(&map->gameObject(), true);
}

void Rocket::ShowFlight(bool flying) {
    if (Engine::MeshRenderer* exhaust = RocketRenderer.Get()) exhaust->SetEnabled(flying);
    // Update comes through here every frame, so the object is switched only when its state
    // differs.
    if (Engine::GameObject* fx = RocketFXRenderer.Get(); fx && fx->activeSelf() != flying) fx->SetActive(flying);
}

void Rocket::Update() {
    ShowFlight(isLaunched);
    if (!isLaunched) return;
    Engine::Transform& t = transform();
    // Speed 4, a factor of 0.5 and a 0.02 s frame give a step of 0.04 m.
    t.SetPosition(t.position() + t.up() * (Speed * SpeedFactor(Engine::Time::timeScale()) * Engine::Time::deltaTime()));
}

}  // namespace Classes::Impl::Gameplay
