// Each weapon in the player's hands: the model and the right hand drawn, the muzzle on the right
// pointing ahead, and nothing left in view once it is hidden.
#include "gameplay/GameFixture.h"
#include "presentation/PresentationTypes.h"
#include "support/PictureFixture.h"

namespace GameplayTests {
namespace {

using namespace Engine;

class WeaponPictureTest : public Railshot::Testing::PictureFixture {
protected:
    void RegisterTypes() override {
        RegisterGameTypes();
        Classes::Impl::Presentation::RegisterPresentationTypes();
    }
};

TEST_F(WeaponPictureTest, WeaponsInThePlayersHands) {
    camera->FieldOfView = 60;
    for (const char* kind : {"Shotgun", "AssaultRifle03", "Crossbow", "FirePistol", "GrenadeGun"}) {
        SCOPED_TRACE(kind);
        GameObject* weapon = Spawn(std::string("Weapons/") + kind + "/" + kind, {0, 0, 0});
        ASSERT_NE(weapon, nullptr);
        Pose(*weapon, "Idle", 0.0f);
        GameObject* model = weapon->FindChild("Rig/Model");
        GameObject* muzzle = weapon->FindChild("Rig/Model/Muzzle");
        GameObject* hand = weapon->FindChild("Rig/Hands/RightHand");
        PixelImage image = Draw(std::string("Weapon_") + kind);
        EXPECT_TRUE(DrawnAt(image, model->transform().position()));
        EXPECT_TRUE(DrawnAt(image, hand->transform().position()));
        Vector3 m = camera->WorldToScreenPoint(muzzle->transform().position());
        EXPECT_GT(m.x, Width * 0.5f);  // held on the right, pointing ahead
        EXPECT_LT(m.y, Height * 0.5f);
        Pose(*weapon, "Inspect", 0.5f);
        Draw(std::string("Weapon_") + kind + "_Inspect");
        Pose(*weapon, "Hide", 1.0f);
        image = Draw(std::string("Weapon_") + kind + "_Hidden");
        EXPECT_FALSE(DrawnAt(image, model->transform().position()));
        DestroyImmediate(weapon);
    }
}

}  // namespace
}  // namespace GameplayTests
