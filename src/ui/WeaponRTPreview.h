#pragma once
// A live picture of a weapon: an off-screen copy of the weapon's shop model, filmed by its own
// camera into a render texture that raw images show. Previews stand far below the levels, ten
// units apart, on their own layer. A still preview renders once and keeps that picture; an
// animated one turns about its pivot every frame.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PerRuntime.h"
#include "gameplay/WeaponType.h"

namespace Engine {
class Camera;
class RenderTexture;
class Transform;
}  // namespace Engine

namespace Classes::Impl::Gameplay {
class Weapon;
class WeaponSkinData;
}  // namespace Classes::Impl::Gameplay

namespace Classes::Impl::UI {

class WeaponRTPreview final : public Engine::Component {
    RAILSHOT_TYPE(WeaponRTPreview, "Classes.Impl.UI.WeaponRTPreview")

public:
    static constexpr const char* TemplateName = "WeaponRTPreview";
    static constexpr const char* PivotName = "RotationPivot";
    static constexpr float SpacingX = 10;
    static constexpr float HeightPerWidth = 1.5f;
    static inline const Engine::Vector3 Origin{0, -1000, -1000};

    struct WeaponOffset {
        Gameplay::WeaponType WeaponType = Gameplay::WeaponType::Shotgun;
        Engine::Vector3 Offset{0, 0, 0};
        float StaticPoseRotation = 90;
        void Visit(Engine::FieldVisitor& v);
    };

    Engine::Ref<Engine::Camera> Camera;
    float CameraOffset = 1.5f;
    float RotationSpeed = 45;
    Engine::Ref<Engine::GameObject> RTLight;
    float PreviewRotation = 0;
    Engine::Vector3 PreviewRotationAxis{0, 1, 0};
    std::vector<WeaponOffset> Offsets;

    /// A new preview of `weapon`'s shop model, `size` pixels wide; null when the weapon has no
    /// shop model or the template is missing.
    static WeaponRTPreview* CreatePreviewForWeapon(const Gameplay::Weapon& weapon,
                                                   const std::shared_ptr<Gameplay::WeaponSkinData>& skin, int size,
                                                   bool animated);
    static const std::vector<WeaponRTPreview*>& Instances();
    /// Previews created so far in the current runtime (each stands 10 units further along x).
    static int CreatedCount() { return createdCount.ValueOr(0); }

    void Setup(const Gameplay::Weapon& weapon, const std::shared_ptr<Gameplay::WeaponSkinData>& skin, int size,
               bool animated);
    const std::shared_ptr<Gameplay::WeaponSkinData>& TargetSkin() const { return targetSkin; }
    const std::shared_ptr<Engine::RenderTexture>& RenderTexture() const { return renderTexture; }
    /// The name a raw image shows the texture by.
    std::string TextureName() const;
    bool Animated() const { return animated; }
    Engine::GameObject* Model() const { return model.Get(); }

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    const WeaponOffset* OffsetFor(Gameplay::WeaponType type) const;
    void TurnModel(Engine::Vector3 axis, float degrees);

    std::shared_ptr<Engine::RenderTexture> renderTexture;
    std::shared_ptr<Gameplay::WeaponSkinData> targetSkin;
    Engine::Ref<Engine::GameObject> model;
    Engine::Ref<Engine::Transform> pivot;
    bool animated = false;
    static inline constinit const Engine::PerRuntime<int> createdCount{};
};

}  // namespace Classes::Impl::UI
