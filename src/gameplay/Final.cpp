/*
 * Plays the closing scene when the run uses this object. Use hands PlayScene to the screen
 * blinker, or calls it directly when there is none. PlayScene then clears the stage, removes the
 * player's weapon and starts camera, timeline and planet effect. Each of these references is
 * optional, and a missing one skips only its own step.
 */
#include "gameplay/Final.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/Player.h"

namespace Classes::Impl::Gameplay {

void Final::Visit(Engine::FieldVisitor& v) {
    Usable::Visit(v);
    v("PlanetExplosion", PlanetExplosion);
    v("VCamera", VCamera);
    v("Timeline", Timeline);
    v("TimelineState", TimelineState);
    v("StartBlink", StartBlink);
    v("ToDisable", ToDisable);
}

// Only reports the missing camera; Use still works without it.
void Final::Setup(Maps::MapLoadMode) {
    if (!VCamera) Engine::Log::Error("Final '{}': no closing camera; the scene plays in the player's view", gameObject().Name());
}

void Final::Use(Engine::GameObject*) {
    // The blinker may call back after this object is destroyed, so the callback holds a Ref and
    // does nothing once it is empty.
    Engine::Ref<Final> self(this);
    auto covered = [self] {
        if (Final* final = self.Get()) final->PlayScene();
    };
    if (UI::UIBlinker::IsExist()) UI::UIBlinker::Instance()->StartBlink(StartBlink, covered, nullptr, false);
    else covered();
}

void Final::PlayScene() {
    isPlaying = true;
    for (const Engine::Ref<Engine::GameObject>& r : ToDisable)
        if (Engine::GameObject* o = r.Get()) o->SetActive(false);
    if (Player::IsExist()) Player::Instance()->DestroyWeapon();
    if (Engine::VirtualCamera* camera = VCamera.Get()) {
        // Both the camera's object and the component are switched on, so either may be off
        // beforehand.
        camera->gameObject().SetActive(true);
        camera->SetEnabled(true);
    }
    if (Engine::Animator* timeline = Timeline.Get()) timeline->Play(TimelineState);
    if (Engine::GameObject* planet = PlanetExplosion.Get()) {
        // Activated before its particle systems are collected and played, so they start under an
        // active object.
        planet->SetActive(true);
        std::vector<Engine::ParticleSystem*> systems;
        planet->GetComponentsInChildren(systems, false);
        for (Engine::ParticleSystem* s : systems) s->Play();
    }
}

}  // namespace Classes::Impl::Gameplay
