// The quality switches the test-lab driver's performance scenario turns on: read without a
// component, and the weapon camera drawn exactly while NoWeaponCam is off.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "presentation/Performance.h"
#include "support/RuntimeFixture.h"

namespace {

using Classes::Impl::Presentation::Performance;

class PerformanceSwitchesTest : public Railshot::Testing::RuntimeFixture {
protected:
    Engine::Camera* AddCamera(const char* name) { return Create(name)->AddComponent<Engine::Camera>(); }
};

// A switch is named by a pointer to its member. The existence check comes after the two reads, so
// it would catch a read that creates the component.
TEST_F(PerformanceSwitchesTest, WithoutAComponentEverySwitchIsOffAndNoneIsCreated) {
    EXPECT_FALSE(Performance::IsOn(&Performance::NoBlood));
    EXPECT_FALSE(Performance::IsOn(&Performance::PostFXMaskAlways));
    EXPECT_FALSE(Performance::IsExist());
    EXPECT_EQ(log().Count(Engine::LogLevel::Warning, ""), 0);
}

// Two cameras that differ in name show that the component picks the weapon camera and leaves the
// other one drawing.
TEST_F(PerformanceSwitchesTest, TheWeaponCameraDrawsExactlyWhileNoWeaponCamIsOff) {
    Engine::Camera* weapon = AddCamera(Performance::WeaponCameraName);
    Engine::Camera* other = AddCamera("MainCamera");
    auto* performance = Create("Performance")->AddComponent<Performance>();
    ASSERT_EQ(performance->WeaponCamera(), weapon);
    // This switch is on in a fresh component, while the same query without a component gives
    // false.
    EXPECT_TRUE(Performance::IsOn(&Performance::PostFXMaskAlways));
    // Off, on and off again, so the camera must also come back after being disabled; one step is
    // enough to apply a change.
    for (bool off : {true, false, true}) {
        performance->NoWeaponCam = off;
        Step();
        EXPECT_EQ(weapon->IsEnabled(), !off);
        EXPECT_TRUE(other->IsEnabled());
        EXPECT_EQ(Performance::IsOn(&Performance::NoWeaponCam), off);
    }
}

}  // namespace
