// Head bobbing and the horizontal field of view.
#include "gameplay/CameraBobber.h"

#include "engine/camera/VirtualCamera.h"
#include "gameplay/GameFixture.h"
#include "gameplay/HorizontalFOV.h"
#include "gameplay/WeaponScreenFit.h"
#include "engine/Input.h"

using namespace Classes::Impl::Gameplay;

namespace {

// Starts the runtime up front, so each test can create objects in the scene at once.
class CameraBobberTest : public GameplayTests::GameFixture {
protected:
    CameraBobberTest() { StartRuntime(); }
};

TEST_F(CameraBobberTest, WithZeroAmountsTheHeadStaysAtItsMidpointsAndOnlyRolls) {
    Engine::GameObject* go = scene->CreateGameObject("Bobber");
    go->transform().SetLocalPosition({0.2f, 1.5f, 0.3f});
    auto* bobber = go->AddComponent<CameraBobber>();
    bobber->BobberParams.speed = 0;
    bobber->BobberParams.amount = {0, 0};
    Step();  // Start
    float maxRoll = 0;
    for (int i = 0; i < 60; ++i) {
        // Drives the bobber directly with a fixed 1/60 s, so the result does not depend on the
        // frame clock.
        bobber->Step(1 / 60.0f);
        EXPECT_EQ(go->transform().localPosition(), Engine::Vector3(0.2f, 1.5f, 0.3f));
        // Euler angles may read a small negative roll as just under 360; DeltaAngle folds 359.75
        // back to -0.25 before the size is taken.
        maxRoll = std::max(maxRoll, std::fabs(Engine::Mathf::DeltaAngle(0, go->transform().localEulerAngles().z)));
    }
    EXPECT_NEAR(maxRoll, 0.25f, 0.01f);
}

TEST_F(CameraBobberTest, WalkingSwaysSidewaysWithinTheAmountAndSwingsUpAndDown) {
    Engine::GameObject* go = scene->CreateGameObject("Bobber");
    auto* bobber = go->AddComponent<CameraBobber>();
    bobber->BobberParams.amount = {0.08f, 0.1f};
    Step();
    float minX = 0, maxX = 0, maxY = 0;
    // 240 steps make four seconds of walking, long enough to reach both sides. The checks below
    // want each peak close to its amount but not beyond it, apart from rounding.
    for (int i = 0; i < 240; ++i) {
        bobber->Step(1 / 60.0f);
        const Engine::Vector3 p = go->transform().localPosition();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_GT(maxX, 0.07f);
    EXPECT_LT(minX, -0.07f);
    EXPECT_LE(maxX, 0.08f + 1e-5f);
    EXPECT_GT(maxY, 0.08f);
    EXPECT_LE(maxY, 0.1f + 1e-5f);
}

TEST_F(CameraBobberTest, TheHorizontalFieldOfViewPicksItsAngleByScreenShape) {
    auto* camera = scene->CreateGameObject("Camera")->AddComponent<Engine::VirtualCamera>();
    auto* fov = camera->gameObject().AddComponent<HorizontalFOV>();
    fov->VirtualCamera = camera;
    fov->FOV = 50;
    fov->MVFOV = 70;
    // Turns a horizontal angle into the vertical one the camera stores: tan(v / 2) = tan(h / 2) /
    // aspect. For 50 degrees at 1080x1920, 0.466 / 0.5625 = 0.829, which gives about 79.3 degrees.
    auto vertical = [](float horizontal, float aspect) {
        return 2 * std::atan(std::tan(horizontal * Engine::Mathf::Deg2Rad / 2) / aspect) * Engine::Mathf::Rad2Deg;
    };
    // Being upright is not enough to get FOV: 1080x1360, at aspect 0.79, still takes MVFOV, while
    // 1080x1920, at 0.56, takes FOV.
    const struct {
        Engine::Vector2 screen;
        float horizontal;
    } cases[] = {{{1080, 1360}, 70}, {{1080, 1920}, 50}, {{1280, 720}, 70}};
    for (auto c : cases) {
        fov->Apply(c.screen);
        EXPECT_NEAR(camera->FieldOfView, vertical(c.horizontal, c.screen.x / c.screen.y), 1e-3f)
            << c.screen.x << "x" << c.screen.y;
    }
    // An FOV of 0 switches the component off even on a tall screen: the camera keeps its 33.
    fov->FOV = 0;
    camera->FieldOfView = 33;
    fov->Apply({1080, 1920});
    EXPECT_EQ(camera->FieldOfView, 33);
}

TEST_F(CameraBobberTest, OnAnUprightScreenTheWeaponShowsWhereAndAsWideAsOnTheReferenceScreen) {
    auto* fov = scene->CreateGameObject("Lens")->AddComponent<HorizontalFOV>();
    fov->FOV = 60;
    fov->MVFOV = 90;
    auto* anchor = scene->CreateGameObject("WeaponAnchor");
    auto* fit = anchor->AddComponent<WeaponScreenFit>();
    fit->Lens = fov;
    const Engine::Vector3 centre = fit->WeaponCentre;
    // Where a point from the eye shows, as fractions of the half screen.
    auto shown = [&](Engine::Vector3 p, float aspect) {
        const float halfTan = std::tan(fov->VerticalFov(aspect, aspect) * 0.5f * Engine::Mathf::Deg2Rad);
        return Engine::Vector2{p.x / (p.z * halfTan * aspect), p.y / (p.z * halfTan)};
    };
    // Taken at 16:9, where the lens uses MVFOV and the weapon keeps its authored place.
    const Engine::Vector2 reference = shown(centre, 16.0f / 9.0f);
    for (float aspect : {720.0f / 1560.0f, 1080.0f / 1920.0f}) {
        const WeaponScreenFit::Pose pose = fit->AnchorPose(aspect);
        // A point of the weapon, held in the anchor's space, after the anchor's move and turn.
        auto posed = [&](Engine::Vector3 p) { return pose.offset + Engine::Rotation::Rotate(pose.rotation, p); };
        const Engine::Vector2 at = shown(posed(centre), aspect);
        EXPECT_NEAR(at.x, reference.x, 1e-4f) << aspect;
        EXPECT_NEAR(at.y, reference.y, 1e-4f) << aspect;
        // Farther by as much as the lens is narrower, the weapon covers the reference share of
        // the width (the reference lens, MVFOV 90, spans a half-width tangent of 1).
        const float farther = glm::length(posed(centre)) / glm::length(centre);
        const float halfWidth = std::tan(fov->VerticalFov(aspect, aspect) * 0.5f * Engine::Mathf::Deg2Rad) * aspect;
        // With FOV 60 the half-width is tan 30 = 0.577, so the weapon has to stand 1 / 0.577 =
        // 1.73 times as far away.
        EXPECT_NEAR(farther * halfWidth, 1.0f, 1e-3f) << aspect;
    }
    // Wide screens keep the weapon as authored, and so does a lens left at FOV 0.
    for (float aspect : {1280.0f / 720.0f, 1080.0f / 1360.0f})
        EXPECT_EQ(fit->AnchorPose(aspect).offset, Engine::Vector3(0)) << aspect;
    // With no upright lens angle set there is nothing to make up for, so even a tall screen gives
    // no offset.
    fov->FOV = 0;
    EXPECT_EQ(fit->AnchorPose(720.0f / 1560.0f).offset, Engine::Vector3(0));

    // Until now AnchorPose was only called directly. With the lens angle back and a tall screen
    // set, one frame has to move the anchor itself by that offset.
    fov->FOV = 60;
    runtime->GetInput().SetScreenSize({720, 1560});
    Step();
    EXPECT_EQ(anchor->transform().localPosition(), fit->AnchorPose(720.0f / 1560.0f).offset);
}

}  // namespace
