// The shipped weapon templates load without a problem, each with its own type, a working muzzle
// anchor and fire feedbacks, and the crossbow with a bolt that has its tip; the impact effect
// player loads with its default effect.
#include <string>

#include "engine/FeedbackPlayer.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "gameplay/GameFixture.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponArrow.h"
#include "presentation/BulletImpacts.h"
#include "presentation/PresentationTypes.h"

using namespace Classes::Impl::Gameplay;

namespace {

/// The built-in content.
class WeaponContentTest : public GameplayTests::GameFixture {
protected:
    // The presentation types are registered before the runtime starts, so their names are known by
    // the time a test loads a prefab that uses them. StartRuntime gets no path here, so the tests
    // read the default content, whereas the world tests hand over a folder of their own.
    WeaponContentTest() {
        Classes::Impl::Presentation::RegisterPresentationTypes();
        StartRuntime();
    }
};

// Each weapon type runs as a test of its own with a fresh fixture, so the log counts at its end
// belong to one template alone.
class WeaponTemplateTest : public WeaponContentTest, public ::testing::WithParamInterface<WeaponType> {};

TEST_P(WeaponTemplateTest, TheTemplateLoadsWithItsAuthoredValues) {
    // The enum name serves as both folder and file name, so the crossbow is read from
    // Weapons/Crossbow/Crossbow. Renaming an enum value means renaming its content too.
    const std::string name(Engine::EnumName(GetParam()));
    std::shared_ptr<Engine::Prefab> prefab = runtime->GetResources().LoadPrefab("Weapons/" + name + "/" + name);
    ASSERT_TRUE(prefab);
    const Weapon* weapon = prefab->GetComponent<Weapon>();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->Type, GetParam());
    EXPECT_GT(weapon->FireInterval, 0);
    ASSERT_TRUE(weapon->FireMuzzleAnchor);
    EXPECT_EQ(weapon->FireMuzzleAnchor->gameObject().Name(), "Muzzle");
    EXPECT_TRUE(weapon->FireFeedbacks);
    // Comparing with the parameter checks both directions: the burst flag must be set on
    // AssaultRifle03 and clear on the other four.
    EXPECT_EQ(weapon->IsBurstFire, GetParam() == WeaponType::AssaultRifle03);
    EXPECT_EQ(weapon->IsShootingArrows(), GetParam() == WeaponType::Crossbow);
    if (weapon->IsShootingArrows()) {
        ASSERT_TRUE(weapon->ArrowTemplate);
        EXPECT_TRUE(weapon->ArrowTemplate->AttachPoint);
    }
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, ""), 0);
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Warning, ""), 0);
}

// A new weapon type is covered only once it is added to this list. The last argument ends each
// test's name with the enum name instead of an index; GoogleTest needs these names to be unique.
INSTANTIATE_TEST_SUITE_P(Types, WeaponTemplateTest,
                         ::testing::Values(WeaponType::Shotgun, WeaponType::AssaultRifle03, WeaponType::Crossbow,
                                           WeaponType::FirePistol, WeaponType::GrenadeGun),
                         [](const auto& c) { return std::string(Engine::EnumName(c.param)); });

TEST_F(WeaponContentTest, TheImpactPlayerHasItsDefaultEffect) {
    std::shared_ptr<Engine::Prefab> prefab = runtime->GetResources().LoadPrefab("Weapons/Common/BulletImpacts");
    ASSERT_TRUE(prefab);
    const auto* impacts = prefab->GetComponent<Classes::Impl::Presentation::BulletImpacts>();
    ASSERT_NE(impacts, nullptr);
    EXPECT_TRUE(impacts->DefaultFX);
    EXPECT_FALSE(impacts->FXFilters.empty());
}

}  // namespace
