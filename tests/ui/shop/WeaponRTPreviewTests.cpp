// Live weapon previews: each films a copy of the weapon's shop model on its own layer into a
// texture 1.5 times as tall as wide, previews stand ten units apart, and a still one switches
// its camera off after its one picture.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "gameplay/GameLayers.h"
#include "ui/WeaponRTPreview.h"
#include "ui/shop/ShopFixture.h"

using Classes::Impl::UI::WeaponRTPreview;

namespace {

// Builds previews from a written prefab and a small gun model, then checks where they stand, what
// their cameras film and when those cameras stop. CreatePreviewForWeapon takes the weapon, a
// texture width and a flag for turning, and finds the model through the weapon's shop item. State
// is checked right after creation and again after Step, since resting the camera, turning the
// model and dropping destroyed instances show only then.
class WeaponRTPreviewTest : public ShopTests::ShopFixture {
protected:
    WeaponRTPreviewTest() {
        // The camera is authored disabled, so an enabled one in the tests was switched on by the
        // preview itself. CameraOffset 2 is the distance measured later from camera to pivot.
        WriteResource("WeaponRTPreview", R"({"object": {"name": "WeaponRTPreview", "id": "p", "components": [
            {"type": "WeaponRTPreview", "fields": {"Camera": {"ref": "c", "type": "Camera"}, "CameraOffset": 2}}],
            "children": [{"name": "Camera", "id": "c", "components": [{"type": "Camera", "enabled": false}]}]}})");
        WriteResource("GunModel", R"({"object": {"name": "Gun", "children": [{"name": "RotationPivot", "children": [
            {"name": "Barrel", "position": [0, 0, 0.3], "components": [
                {"type": "Engine.MeshRenderer", "fields": {"Primitive": "Cube"}}]}]}]}})");
        // Gives the model to the first weapon item, the shotgun's. The crossbow gets none here,
        // and the last test relies on that.
        shop->WeaponItems[0]->Preview = runtime->GetResources().LoadPrefab("GunModel");
    }
    const Classes::Impl::Gameplay::Weapon& Shotgun() { return *world->GetWeaponTemplate(WeaponType::Shotgun); }
};

TEST_F(WeaponRTPreviewTest, APreviewFilmsACopyOfTheShopModelOnItsOwnLayer) {
    // The count is static and may already be above zero from earlier tests, so only the increase
    // is compared.
    const int before = WeaponRTPreview::CreatedCount();
    WeaponRTPreview* first = WeaponRTPreview::CreatePreviewForWeapon(Shotgun(), nullptr, 256, true);
    WeaponRTPreview* second = WeaponRTPreview::CreatePreviewForWeapon(Shotgun(), nullptr, 128, true);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(WeaponRTPreview::CreatedCount(), before + 2);
    EXPECT_EQ(first->RenderTexture()->Width, 256);
    // 256 * 1.5 = 384, and for the second preview 128 * 1.5 = 192.
    EXPECT_EQ(first->RenderTexture()->Height, 384);
    EXPECT_EQ(second->RenderTexture()->Height, 192);
    EXPECT_NE(first->TextureName(), second->TextureName());
    EXPECT_FLOAT_EQ(second->transform().position().x - first->transform().position().x, 10.0f);
    EXPECT_FLOAT_EQ(first->transform().position().y, -1000.0f);
    // Checks the deepest object, because the camera's mask admits a single layer and a child left
    // on another one would not be filmed.
    EXPECT_EQ(first->Model()->FindChild("RotationPivot/Barrel")->Layer(),
              Classes::Impl::Gameplay::GameLayers::WeaponRTPreview);
    EXPECT_EQ(first->Camera->TargetTexture, first->RenderTexture());
    EXPECT_EQ(first->Camera->CullingMask, 1 << Classes::Impl::Gameplay::GameLayers::WeaponRTPreview);
    // The camera backed off from the pivot, toward the model's back, and looks at it.
    const Engine::Vector3 toPivot = first->Model()->FindChild("RotationPivot")->transform().position() -
                                    first->Camera->transform().position();
    EXPECT_NEAR(Engine::Vec::Magnitude(toPivot), 2.0f, 1e-4f);
    // The vector is 2 long and forward has length 1, so the dot product is 2 times the cosine of
    // the angle between them. Above 1.99 means the camera points at the pivot to within about six
    // degrees.
    EXPECT_GT(glm::dot(toPivot, first->Camera->transform().forward()), 1.99f);
    EXPECT_EQ(WeaponRTPreview::Instances().size(), 2u);

    // Instances tracks living previews, unlike CreatedCount, so it drops from 2 to 1 once the
    // destruction has been carried out in a Step.
    Engine::Destroy(&first->gameObject());
    Step();
    EXPECT_EQ(WeaponRTPreview::Instances().size(), 1u);
}

TEST_F(WeaponRTPreviewTest, AStillPreviewRestsItsCameraAfterOneFrameWhileAnAnimatedOneTurns) {
    WeaponRTPreview* still = WeaponRTPreview::CreatePreviewForWeapon(Shotgun(), nullptr, 256, false);
    WeaponRTPreview* turning = WeaponRTPreview::CreatePreviewForWeapon(Shotgun(), nullptr, 256, true);
    ASSERT_TRUE(still && turning);
    // The still camera must be on at first, or it would never take its one picture.
    EXPECT_TRUE(still->Camera->IsEnabled());
    // Both poses are taken before any frame runs, so the comparison after three frames shows
    // turning alone.
    const Engine::Quaternion stillPose = still->Model()->transform().rotation();
    const Engine::Quaternion turningPose = turning->Model()->transform().rotation();
    Step(3);
    EXPECT_FALSE(still->Camera->IsEnabled());
    EXPECT_TRUE(turning->Camera->IsEnabled());
    EXPECT_EQ(still->Model()->transform().rotation(), stillPose);
    EXPECT_NE(turning->Model()->transform().rotation(), turningPose);
}

TEST_F(WeaponRTPreviewTest, AWeaponWithoutAShopModelGivesAnEmptyPreview) {
    WeaponRTPreview* preview = WeaponRTPreview::CreatePreviewForWeapon(*world->GetWeaponTemplate(WeaponType::Crossbow), nullptr, 64, false);
    // A missing model is not a failure: the caller still gets a preview object, but without a
    // model and with its camera left off.
    ASSERT_TRUE(preview);
    EXPECT_FALSE(preview->Model());
    EXPECT_FALSE(preview->Camera->IsEnabled());
}

}  // namespace
