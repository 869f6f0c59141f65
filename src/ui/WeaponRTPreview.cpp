/*
 * Builds weapon pictures by filming a copy of the shop model off screen. CreatePreviewForWeapon
 * instantiates the template and passes the weapon to Setup, which places the model, the camera and
 * the light in an order where later steps build on earlier ones. TurnModel does the turning, both
 * for the fixed poses and for the frame-by-frame spin in Update. The instance list, the shared
 * light and the creation counter belong to the current runtime, while the texture is shared with
 * whoever shows it.
 */
#include "ui/WeaponRTPreview.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/PerRuntime.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "gameplay/GameLayers.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponSkinData.h"
#include "gameplay/WeaponSkinner.h"
#include "ui/shop/WeaponShopItem.h"

namespace Classes::Impl::UI {
namespace {
// The current runtime's previews.
std::vector<WeaponRTPreview*>& AllInstances() {
    static constinit const Engine::PerRuntime<std::vector<WeaponRTPreview*>> instances{};
    return instances.Get();
}

/// The light of the runtime's first preview, lent to every later one.
Engine::Ref<Engine::GameObject>& SharedLight() {
    static constinit const Engine::PerRuntime<Engine::Ref<Engine::GameObject>> light{};
    return light.Get();
}
}  // namespace

void WeaponRTPreview::WeaponOffset::Visit(Engine::FieldVisitor& v) {
    v("WeaponType", WeaponType);
    v("Offset", Offset);
    v("StaticPoseRotation", StaticPoseRotation);
}

void WeaponRTPreview::Visit(Engine::FieldVisitor& v) {
    v("Camera", Camera);
    v("CameraOffset", CameraOffset);
    v("RotationSpeed", RotationSpeed);
    v("RTLight", RTLight);
    v("PreviewRotation", PreviewRotation);
    v("PreviewRotationAxis", PreviewRotationAxis);
    v("Offsets", Offsets);
}

const std::vector<WeaponRTPreview*>& WeaponRTPreview::Instances() { return AllInstances(); }

void WeaponRTPreview::Awake() { AllInstances().push_back(this); }

void WeaponRTPreview::OnDestroy() {
    std::erase(AllInstances(), this);
    // The camera shares ownership of the texture, so both references go; a holder elsewhere can
    // still keep the texture alive.
    if (Camera) Camera->TargetTexture.reset();
    renderTexture.reset();
}

WeaponRTPreview* WeaponRTPreview::CreatePreviewForWeapon(const Gameplay::Weapon& weapon,
                                                         const std::shared_ptr<Gameplay::WeaponSkinData>& skin, int size,
                                                         bool animated) {
    auto prefab = Engine::Runtime::Current().GetResources().LoadPrefab(TemplateName);
    if (!prefab || !prefab->Root()) return nullptr;
    Engine::GameObject* instance = Engine::Instantiate(*prefab->Root());
    instance->SetActive(true);
    auto* preview = instance->GetComponent<WeaponRTPreview>();
    if (!preview) {
        // An instance without the component could not be reached through the return value, so it
        // is destroyed here.
        Engine::Destroy(instance);
        return nullptr;
    }
    preview->Setup(weapon, skin, size, animated);
    return preview;
}

std::string WeaponRTPreview::TextureName() const { return renderTexture ? renderTexture->Name() : std::string(); }

const WeaponRTPreview::WeaponOffset* WeaponRTPreview::OffsetFor(Gameplay::WeaponType type) const {
    auto it = std::find_if(Offsets.begin(), Offsets.end(), [type](const WeaponOffset& o) { return o.WeaponType == type; });
    return it == Offsets.end() ? nullptr : &*it;
}

void WeaponRTPreview::Setup(const Gameplay::Weapon& weapon, const std::shared_ptr<Gameplay::WeaponSkinData>& skin,
                            int size, bool isAnimated) {
    animated = isAnimated;
    targetSkin = skin;
    // The count is taken before it rises: the first preview gets 0, the third gets 2. It does not
    // fall when a preview is destroyed, so names and places are not reused.
    const int created = createdCount.Get()++;
    // The fraction is cut off: a size of 101 gives 151.5 and so a texture of 101 by 151.
    renderTexture = std::make_shared<Engine::RenderTexture>(size, static_cast<int>(static_cast<float>(size) * HeightPerWidth));
    renderTexture->SetName("WeaponRTPreview." + std::to_string(created));

    Engine::Transform& self = transform();
    const Engine::Quaternion templateRotation = self.localRotation();
    const auto& shopModel = weapon.ShopItem ? weapon.ShopItem->Preview : nullptr;
    if (shopModel && shopModel->Root()) {
        Engine::GameObject* copy = Engine::Instantiate(*shopModel->Root(), &self);
        copy->SetActive(true);
        copy->ForEachInHierarchy([](Engine::GameObject& o) { o.SetLayer(Gameplay::GameLayers::WeaponRTPreview); });
        model = copy;
        Engine::GameObject* pivotObject = copy->FindChild(PivotName);
        // A model without the named pivot turns about its own origin. With no shop model at all,
        // the pivot stays null and the camera block below is skipped.
        pivot = &(pivotObject ? *pivotObject : *copy).transform();
    }
    self.SetPosition(Origin);
    self.SetLocalRotation(templateRotation);

    const WeaponOffset* entry = OffsetFor(weapon.Type);
    if (Engine::Camera* camera = Camera.Get(); camera && pivot) {
        Engine::Transform& cameraTransform = camera->transform();
        camera->SetEnabled(true);
        // Offset counts from the pivot, so the camera hangs there while it is placed and steps
        // back along its forward direction. It then moves under the preview itself, since as a
        // child of the model it would turn with it and the picture would not show the turn.
        cameraTransform.SetParent(pivot.Get(), false);
        cameraTransform.SetLocalPosition(entry ? entry->Offset : Engine::Vector3{0, 0, 0});
        cameraTransform.SetPosition(cameraTransform.position() - cameraTransform.forward() * CameraOffset);
        cameraTransform.SetParent(&self, true);
        cameraTransform.SetLocalRotation(Engine::Quat(0, 0, 0, 1));
        camera->TargetTexture = renderTexture;
        camera->CullingMask = 1 << Gameplay::GameLayers::WeaponRTPreview;
    }
    TurnModel(PreviewRotationAxis, PreviewRotation);
    // The shop model's skinner shows the asked skin, not the carried weapon's.
    if (Engine::GameObject* copy = model.Get())
        if (auto* skinner = copy->GetComponent<Gameplay::WeaponSkinner>()) skinner->ApplySkin(skin);

    if (Engine::GameObject* light = RTLight.Get()) {
        if (!SharedLight()) {
            // The first light leaves its preview, so it does not go with it and stays put when the
            // preview shifts along x below. Later previews destroy their own light while this
            // reference holds.
            light->SetParent(nullptr, true);
            SharedLight() = light;
        } else {
            Engine::Destroy(light);
        }
    }
    self.SetPosition(self.position() + Engine::Vector3{SpacingX * static_cast<float>(created), 0, 0});

    if (!animated) {
        TurnModel({0, 1, 0}, entry ? entry->StaticPoseRotation : 90.0f);
        // One picture, then the camera rests: the texture keeps it.
        Engine::Ref<Engine::Camera> camera = Camera;
        Engine::Runtime::Current().AtEndOfFrame([camera] {
            if (camera) camera->SetEnabled(false);
        }, 1, Engine::Ref<Engine::GameObject>(&gameObject()));
    }
}

void WeaponRTPreview::TurnModel(Engine::Vector3 axis, float degrees) {
    Engine::GameObject* turned = model.Get();
    if (!turned || degrees == 0) return;
    const Engine::Vector3 centre = pivot ? pivot->position() : turned->transform().position();
    const Engine::Quaternion q = Engine::Rotation::AngleAxis(degrees, axis);
    Engine::Transform& t = turned->transform();
    // The position swings around the centre along with the rotation: with the centre at x 5, a
    // model at x 6 turned 180 degrees about y lands at x 4.
    t.SetPositionAndRotation(centre + q * (t.position() - centre), q * t.rotation());
}

void WeaponRTPreview::Update() {
    if (animated) TurnModel({0, 1, 0}, RotationSpeed * Engine::Time::deltaTime());
}

}  // namespace Classes::Impl::UI
