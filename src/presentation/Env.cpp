/*
 * Drives sky, fog, grass and ambient sound from three game events. Awake records the authored
 * exposure, fog density, grass colour and volume, and these serve later as the values to return
 * to. A map load resets the look, and a kicked outside door or ForceShowSkybox brings it to full
 * brightness. Exposure and grass colour change together through TweenExposition, whose tweens are
 * keyed to this object, while the ambient fade is keyed to its audio source, so stopping one
 * leaves the other running.
 */
#include "presentation/Env.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/AuthoringMode.h"
#include "gameplay/Door.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/maps/Map.h"
#include "presentation/EnvPreset.h"

namespace Classes::Impl::Presentation {

using Gameplay::Events;
using Gameplay::Maps::Map;

void Env::Visit(Engine::FieldVisitor& v) {
    v("DefaultPreset", DefaultPreset);
    v("SkyboxCamera", SkyboxCamera);
    v("ActiveAudioSource", ActiveAudioSource);
    v("SkyboxStartExposition", SkyboxStartExposition);
    v("GrassStartColor", GrassStartColor);
    v("ExpositionTween", ExpositionTween);
    v("GrassObject", GrassObject);
    v("GrassPCVariant", GrassPCVariant);
    v("GrassMobileVariant", GrassMobileVariant);
    v("GrassForceMobile", GrassForceMobile);
}

Engine::RenderSettings* Env::Settings() const { return gameObject().GetComponent<Engine::RenderSettings>(); }

void Env::Awake() {
    // Exactly one variant is meant to be on: the PC grass needs authoring mode and no
    // GrassForceMobile, and anything else gets the mobile grass.
    const bool pcGrass = Gameplay::AuthoringMode::IsActive() && !GrassForceMobile;
    if (Engine::GameObject* pc = GrassPCVariant.Get()) pc->SetActive(pcGrass);
    if (Engine::GameObject* mobile = GrassMobileVariant.Get()) mobile->SetActive(!pcGrass);
    ShareGrassMaterial();
    if (const Engine::RenderSettings* settings = Settings()) {
        skyboxDefaultExposition = settings->SkyExposure;
        defaultFogDistance = settings->FogDensity;
    }
    if (const Engine::AudioSource* ambient = ActiveAudioSource.Get()) audioDefaultVolume = ambient->Volume;
    // Subscribing comes after the defaults are recorded, because the handlers change those same
    // settings and use the recorded values as targets.
    Events::MapWasLoaded.Add(this, &Env::OnMapWasLoaded);
    Events::StateChanged.Add(this, &Env::OnStateChanged);
    Events::DoorKicked.Add(this, &Env::OnDoorKicked);
}

void Env::OnDestroy() {
    // Stops the exposure and grass tweens, which would otherwise go on after this object is gone.
    Engine::Runtime::Current().Tweens().Kill(this);
    Events::MapWasLoaded.Remove(this, &Env::OnMapWasLoaded);
    Events::StateChanged.Remove(this, &Env::OnStateChanged);
    Events::DoorKicked.Remove(this, &Env::OnDoorKicked);
}

void Env::ShareGrassMaterial() {
    Engine::GameObject* grass = GrassObject.Get();
    if (!grass) return;
    std::vector<Engine::MeshRenderer*> renderers;
    grass->GetComponentsInChildren(renderers, true);
    // The field's material (the first one found); what stands on it keeps its own.
    std::shared_ptr<Engine::Material> field;
    for (Engine::MeshRenderer* r : renderers)
        if ((field = r->SharedMaterial)) break;
    if (!field) return;
    // Tinting works on a private copy, so the original material and its other users keep their
    // colour.
    grassSharedMaterial = field->Copy();
    // Only renderers that shared the field's material move to the copy, so one colour change
    // reaches all of them.
    for (Engine::MeshRenderer* r : renderers)
        if (r->SharedMaterial == field) r->SharedMaterial = grassSharedMaterial;
    // The authored colour becomes the bright end of the tween; GrassStartColor is the dim one.
    grassDefaultColor = grassSharedMaterial->BaseColor;
}

void Env::ApplyPreset(const EnvPreset* preset) {
    Engine::RenderSettings* settings = Settings();
    if (!preset || !settings) return;
    settings->SkyMaterial = preset->CustomSkybox;
    settings->SkyTopColor = preset->SkyTop;
    settings->SkyHorizonColor = preset->SkyMid;
    settings->SkyBottomColor = preset->SkyBottom;
    settings->FogColor = preset->FogColor;
    settings->AmbientColor = preset->AmbientColor;
}

void Env::SetSkyVisible(bool visible) {
    Engine::Camera* camera = SkyboxCamera ? SkyboxCamera.Get() : Engine::Camera::main();
    if (camera) camera->ClearFlags = visible ? Engine::CameraClearFlags::Skybox : Engine::CameraClearFlags::SolidColor;
}

void Env::OnMapWasLoaded() {
    const Map* map = Map::Loaded();
    if (!map) return;
    ApplyPreset(map->CustomEnvPreset ? map->CustomEnvPreset.get() : DefaultPreset.get());
    SetSkyVisible(map->StartOutside);
    // The field stays hidden until PlaceGrass lays it at a final door.
    if (Engine::GameObject* grass = GrassObject.Get()) grass->SetActive(false);
    if (Engine::AudioSource* ambient = ActiveAudioSource.Get()) ambient->Stop();
    if (Engine::RenderSettings* settings = Settings()) {
        settings->Fog = map->Fog;
        // A custom distance of 0 or less means none is set, so the recorded default returns
        // instead of the previous map's value. With fog off the density is left as it was.
        if (map->Fog) settings->FogDensity = map->CustomFogDistance > 0 ? map->CustomFogDistance : defaultFogDistance;
    }
    // A null tween applies the values at once and also cancels a tween still running from the
    // previous level.
    if (map->StartOutside) TweenExposition(grassDefaultColor, skyboxDefaultExposition, nullptr);
    else TweenExposition(GrassStartColor, SkyboxStartExposition, nullptr);
}

void Env::OnDoorKicked(Gameplay::Door* door) {
    if (!door || !door->IsDoorToOutside()) return;
    SetSkyVisible(true);
    const Map* map = Map::Loaded();
    // A map with a NextLevelPreview gets no grass at its final door.
    const bool layGrass = door->IsFinalDoor && !(map && map->NextLevelPreview);
    if (layGrass) PlaceGrass(*door);
    // Only the door that lays grass brightens gradually; other outside doors jump straight to full
    // values.
    TweenExposition(grassDefaultColor, skyboxDefaultExposition, layGrass ? &ExpositionTween : nullptr);
}

void Env::PlaceGrass(const Gameplay::Door& door) {
    Engine::GameObject* grass = GrassObject.Get();
    if (!grass) return;
    grass->SetActive(true);
    // The field's right axis along the door's forward axis.
    const Engine::Vector3 forward = door.transform().forward();
    // This is the door's forward turned a quarter about the vertical: a door facing (0, 0, 1)
    // gives (-1, 0, 0), which puts the field's right axis on (0, 0, 1). Leaving out y keeps the
    // field level.
    const Engine::Vector3 fieldForward{-forward.z, 0, forward.x};
    Engine::Vector3 at = door.transform().position();
    // Only the height comes from the anchor; x and z stay at the door.
    if (const Engine::Transform* anchor = door.CustomAnchor.Get()) at.y = anchor->position().y;
    grass->transform().SetPositionAndRotation(at, Engine::Rotation::LookRotation(fieldForward));
}

void Env::TweenExposition(Engine::Color grass, float exposure, const Core::TweenData* tween) {
    auto& tweens = Engine::Runtime::Current().Tweens();
    // Earlier tweens must stop first, or they would keep writing the same exposure and colour
    // against the new values.
    tweens.Kill(this);
    Engine::RenderSettings* settings = Settings();
    const float time = tween ? tween->Time : 0.0f;
    // Covers both a null tween and one with no duration, so tween is known to be non-null below.
    if (time <= 0) {
        if (settings) settings->SkyExposure = exposure;
        if (grassSharedMaterial) grassSharedMaterial->BaseColor = grass;
        return;
    }
    const Engine::Ease ease = tween->Ease;
    if (settings) {
        // The settings may be destroyed while the tween runs, so both lambdas go through a Ref and
        // check it.
        Engine::Ref<Engine::RenderSettings> target(settings);
        tweens.To([target] { return target ? target.Get()->SkyExposure : 0.0f; },
                  [target](float e) {
                      if (Engine::RenderSettings* s = target.Get()) s->SkyExposure = e;
                  },
                  exposure, time)
            .SetEase(ease)
            .SetTarget(this);
    }
    if (grassSharedMaterial) {
        // The captured shared pointer keeps the material alive for as long as the tween needs it.
        std::shared_ptr<Engine::Material> material = grassSharedMaterial;
        tweens.To([material] { return material->BaseColor; }, [material](Engine::Color c) { material->BaseColor = c; },
                  grass, time)
            .SetEase(ease)
            .SetTarget(this);
    }
}

void Env::OnStateChanged() {
    // Other state changes leave the ambient sound as it is.
    if (!Gameplay::Game::IsExist() || Gameplay::Game::Instance()->State() != Gameplay::GameState::Finished) return;
    Engine::AudioSource* ambient = ActiveAudioSource.Get();
    if (!ambient) return;
    // Ends a fade still running on this source, so two tweens never set its volume at once.
    Engine::Runtime::Current().Tweens().Kill(ambient);
    ambient->Stop();
    ambient->SetTime(0);
    // Silenced before Play, so the loop starts from nothing and rises to the volume recorded in
    // Awake.
    ambient->Volume = 0;
    ambient->Play();
    Engine::Runtime::Current()
        .Tweens()
        .To([ambient] { return ambient->Volume; }, [ambient](float v) { ambient->Volume = v; }, audioDefaultVolume,
            AmbientFadeTime)
        .SetUpdate(true)
        .SetTarget(ambient);
}

// Uses the same values as a map that starts outside. They hold until the next map load sets the
// look again.
void Env::ForceShowSkybox() {
    SetSkyVisible(true);
    TweenExposition(grassDefaultColor, skyboxDefaultExposition, nullptr);
}

}  // namespace Classes::Impl::Presentation
