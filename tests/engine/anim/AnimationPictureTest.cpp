// Pictures of the authored rigs: the toy soldier in several poses, each weapon in the
// player's hands, and the kick leg mid-kick. Each check draws a frame in a hidden window and
// looks for the model where its bones put it. With RAILSHOT_TEST_PICTURES set to a folder the
// pictures are saved there, to be looked at.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

#include "engine/EngineTypes.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "support/RuntimeFixture.h"

namespace AnimTests {
namespace {

using namespace Engine;

class AnimationPictureTest : public Railshot::Testing::RuntimeFixture {
protected:
    static constexpr int Width = 640, Height = 400;
    const Color Background{0.55f, 0.62f, 0.7f, 1};

    void SetUp() override {
        RegisterEngineTypes();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Keep the GL driver libraries mapped to the end, so leak reports can name them.
        for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLdispatch.so.0", "libglapi.so.0",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
        WindowOptions options;
        options.width = Width;
        options.height = Height;
        options.hidden = true;
        options.resizable = false;
        std::string error;
        window = DesktopWindow::Open(runtime(), options, error);
        if (!window) GTEST_SKIP() << "no OpenGL context can be made here: " << error;
        GameObject* eye = Create("Main Camera");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<Camera>();
        camera->ClearFlags = CameraClearFlags::SolidColor;
        camera->BackgroundColor = Background;
        GameObject* sun = Create("Sun");
        sun->transform().SetRotation(Rotation::Euler(45, -35, 0));
        sun->AddComponent<Light>()->Intensity = 1.1f;
        Create("Look")->AddComponent<RenderSettings>()->AmbientColor = Color(0.45f, 0.47f, 0.52f, 1);
    }

    GameObject* Spawn(const std::string& path, Vector3 position, float yaw = 0) {
        auto prefab = runtime().GetResources().LoadPrefab(path);
        EXPECT_NE(prefab, nullptr) << path;
        if (!prefab) return nullptr;
        return Instantiate(*prefab->Root(), position, Rotation::Euler(0, yaw, 0));
    }

    /// Puts `state` at `normalizedTime` on the object's animator.
    static Animator& Pose(GameObject& o, const char* state, float normalizedTime) {
        Animator& a = *o.GetComponent<Animator>();
        a.Play(state, 0, normalizedTime);
        a.Advance(0);
        return a;
    }

    PixelImage Draw(const std::string& name) {
        Vector2 size = window->DrawableSize();
        window->GetRenderer().RenderFrame(size);
        PixelImage image = window->GetRenderer().ReadPixels(int(size.x), int(size.y));
        if (const char* folder = std::getenv("RAILSHOT_TEST_PICTURES")) {
            std::string error;
            EXPECT_TRUE(image.SavePng(std::string(folder) + "/" + name + ".png", error)) << error;
        }
        return image;
    }

    /// Whether something other than the background is drawn at (or right around) the point.
    bool DrawnAt(const PixelImage& image, Vector3 world) const {
        Vector3 s = camera->WorldToScreenPoint(world);
        if (s.z <= 0) return false;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                int x = int(s.x) + dx, y = int(s.y) + dy;
                if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
                const uint8_t* p = image.At(x, y);
                if (std::abs(p[0] - Background.r * 255) > 12 || std::abs(p[1] - Background.g * 255) > 12 ||
                    std::abs(p[2] - Background.b * 255) > 12)
                    return true;
            }
        return false;
    }

    static Vector3 BoneAt(Animator& a, HumanBodyBones bone, Vector3 local = {0, 0, 0}) {
        return a.GetBoneTransform(bone)->TransformPoint(local);
    }

    DesktopWindow* window = nullptr;
    Camera* camera = nullptr;
};

TEST_F(AnimationPictureTest, ToySoldierPoses) {
    camera->transform().SetPositionAndRotation({0, 1.2f, -4.3f}, Rotation::Euler(6, 0, 0));
    struct Shot {
        const char* state;
        float time;
        HumanBodyBones probe;
    };
    const Shot shots[] = {{"Standing ", 0.3f, HumanBodyBones::Head},    {"Aim", 0.2f, HumanBodyBones::RightHand},
                          {"Dance", 0.25f, HumanBodyBones::LeftHand},    {"Charge", 0.3f, HumanBodyBones::LeftFoot},
                          {"Kick", 0.36f, HumanBodyBones::LeftFoot},    {"Save", 0.25f, HumanBodyBones::RightHand},
                          {"Execution", 1.0f, HumanBodyBones::Head}};
    std::vector<Animator*> soldiers;
    int count = int(std::size(shots));
    for (int i = 0; i < count; ++i) {
        GameObject* s = Spawn("Characters/ToySoldier/ToySoldier", {(float(i) - (count - 1) / 2.0f) * 0.95f, 0, 0},
                              i == 4 ? -60.0f : 180.0f + 20.0f * float(i % 2));
        ASSERT_NE(s, nullptr);
        s->GetComponent<Animator>()->ApplyRootMotion = false;
        soldiers.push_back(&Pose(*s, shots[i].state, shots[i].time));
    }
    PixelImage image = Draw("ToySoldierPoses");
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(shots[i].state);
        EXPECT_TRUE(DrawnAt(image, BoneAt(*soldiers[size_t(i)], HumanBodyBones::Hips)));
        EXPECT_TRUE(DrawnAt(image, BoneAt(*soldiers[size_t(i)], shots[i].probe, {0, -0.04f, 0})));
    }
    // Posed limbs are where the pose puts them: raised hands above the head, the kicking foot
    // at hip height, the kneeling enemy's head below a standing one's.
    EXPECT_GT(BoneAt(*soldiers[2], HumanBodyBones::LeftHand).y, BoneAt(*soldiers[2], HumanBodyBones::Head).y);
    EXPECT_GT(BoneAt(*soldiers[4], HumanBodyBones::LeftFoot).y, 0.6f);
    EXPECT_LT(BoneAt(*soldiers[6], HumanBodyBones::Head).y, BoneAt(*soldiers[0], HumanBodyBones::Head).y - 0.3f);
}

TEST_F(AnimationPictureTest, WeaponsInThePlayersHands) {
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

TEST_F(AnimationPictureTest, ToySoldiersFallenAsRagdolls) {
    camera->transform().SetPositionAndRotation({0, 2.2f, -3.6f}, Rotation::Euler(28, 0, 0));
    GameObject* floor = Create("Floor");
    auto* floorLook = floor->AddComponent<MeshRenderer>();
    floorLook->Primitive = PrimitiveType::Plane;
    floorLook->Tint = Color(0.45f, 0.42f, 0.38f, 1);
    GameObject* ground = Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    std::vector<Animator*> soldiers;
    for (int i = 0; i < 3; ++i) {
        GameObject* s = Spawn("Characters/ToySoldier/ToySoldier", {float(i - 1) * 1.1f, 0, 0}, 180.0f + 30.0f * float(i));
        ASSERT_NE(s, nullptr);
        Animator& a = Pose(*s, i == 1 ? "Aim" : "Standing ", 0.2f);
        soldiers.push_back(&a);
        // Shot: the animator gives way to the bodies, the chest takes the push.
        a.SetEnabled(false);
        std::vector<Rigidbody*> bodies;
        s->GetComponentsInChildren(bodies, true);
        for (Rigidbody* b : bodies) b->SetIsKinematic(false);
        a.GetBoneTransform(HumanBodyBones::Chest)->GetComponent<Rigidbody>()->AddForce({0.5f * float(i - 1), 0, 4},
                                                                                   ForceMode::VelocityChange);
    }
    StepSeconds(2.5f);
    PixelImage image = Draw("ToySoldiersRagdolls");
    for (Animator* a : soldiers) {
        Vector3 hips = BoneAt(*a, HumanBodyBones::Hips);
        EXPECT_LT(hips.y, 0.4f);
        EXPECT_LT(BoneAt(*a, HumanBodyBones::Head).y, 0.5f);
        EXPECT_TRUE(DrawnAt(image, hips));
    }
}

TEST_F(AnimationPictureTest, KickLegMidKick) {
    GameObject* leg = Spawn("Player/KickLeg/KickLeg", {0, 0, 0});
    ASSERT_NE(leg, nullptr);
    GameObject* mesh = leg->FindChild("Leg");
    mesh->SetActive(true);
    Pose(*leg, "Kick", 0.35f);
    PixelImage image = Draw("KickLeg");
    EXPECT_TRUE(DrawnAt(image, leg->FindChild("Leg/Hip/Knee/Foot")->transform().TransformPoint({0, -0.02f, 0.1f})));
}

}  // namespace
}  // namespace AnimTests
