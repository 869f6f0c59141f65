#pragma once
// Draws frames of authored content in a hidden window and looks for models where their bones
// put them. With RAILSHOT_TEST_PICTURES set to a folder the pictures are saved there, to be
// looked at.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/anim/Animator.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "support/RuntimeFixture.h"

namespace Railshot::Testing {

using namespace Engine;

class PictureFixture : public RuntimeFixture {
protected:
    /// The types the drawn content needs.
    virtual void RegisterTypes() { RegisterEngineTypes(); }

    static constexpr int Width = 640, Height = 400;
    const Color Background{0.55f, 0.62f, 0.7f, 1};

    void SetUp() override {
        RegisterTypes();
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

}  // namespace Railshot::Testing
