#pragma once
// The look of each level's surroundings. On every map load it applies the map's sky preset (or
// the default one), fog and start exposure: most levels start indoors with the sky hidden behind
// a solid colour and the sky and grass dimmed. Kicking a door to the outside shows the sky and
// brightens both, and at the level's final outside door a grass field is laid in front of the
// door with a tween. An ambient loop fades in when a level is finished.
//
// The sky, fog and ambient are this object's render settings (the scene's); the camera whose
// background switches is SkyboxCamera, or the main camera of the loaded map without one.
#include <memory>

#include "core/SingletonBehaviour.h"
#include "core/TweenData.h"
#include "engine/render/Material.h"

namespace Engine {
class AudioSource;
class Camera;
class RenderSettings;
}  // namespace Engine

namespace Classes::Impl::Gameplay {
class Door;
}

namespace Classes::Impl::Presentation {

class EnvPreset;

class Env final : public Core::SingletonBehaviour<Env> {
    RAILSHOT_TYPE(Env, "Classes.Impl.Presentation.Env")

public:
    std::shared_ptr<EnvPreset> DefaultPreset;
    Engine::Ref<Engine::Camera> SkyboxCamera;
    Engine::Ref<Engine::AudioSource> ActiveAudioSource;
    float SkyboxStartExposition = 0.35f;
    Engine::Color GrassStartColor{0.35f, 0.4f, 0.3f, 1};
    Core::TweenData ExpositionTween{1.0f, Engine::Ease::OutQuad};
    Engine::Ref<Engine::GameObject> GrassObject;
    Engine::Ref<Engine::GameObject> GrassPCVariant;
    Engine::Ref<Engine::GameObject> GrassMobileVariant;
    bool GrassForceMobile = false;

    static constexpr float AmbientFadeTime = 0.3f;

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    /// The preset's sky on the scene's render settings; a missing preset changes nothing.
    void ApplyPreset(const EnvPreset* preset);
    /// Shows the sky for good: full exposure and no occlusion culling.
    void ForceShowSkybox();

    float SkyboxDefaultExposition() const { return skyboxDefaultExposition; }
    Engine::Color GrassDefaultColor() const { return grassDefaultColor; }
    float DefaultFogDistance() const { return defaultFogDistance; }
    const std::shared_ptr<Engine::Material>& GrassSharedMaterial() const { return grassSharedMaterial; }
    /// The scene's render settings this environment drives (on its own object).
    Engine::RenderSettings* Settings() const;

private:
    void OnMapWasLoaded();
    void OnStateChanged();
    void OnDoorKicked(Gameplay::Door* door);
    void ShareGrassMaterial();
    void SetSkyVisible(bool visible);
    void PlaceGrass(const Gameplay::Door& door);
    /// Sky exposure and grass colour to the given values, with `tween` or at once.
    void TweenExposition(Engine::Color grass, float exposure, const Core::TweenData* tween);

    float audioDefaultVolume = 1;
    float defaultFogDistance = 0.01f;
    float skyboxDefaultExposition = 1;
    Engine::Color grassDefaultColor = Engine::Color::White();
    std::shared_ptr<Engine::Material> grassSharedMaterial;
};

}  // namespace Classes::Impl::Presentation
