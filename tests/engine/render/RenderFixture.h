/*
 * Opens a window for a test, draws frames on request and hands the picture back as pixels to
 * compare. SetUp opens the window and adds the main camera, which clears to solid black; a test
 * then adds shapes, calls Draw and samples the result with Pixel and Near. Unlit materials let a
 * surface's colour be predicted exactly. Where no OpenGL context can be made the test is skipped,
 * and window and camera stay null, so a derived SetUp has to check IsSkipped before using them.
 */
#pragma once
// A small hidden window (SDL's offscreen driver unless another is chosen) with a camera at
// the origin looking along +z, for tests that read back what the renderer drew.
#include <cstdlib>

#include "engine/platform/DesktopWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "support/RuntimeFixture.h"

namespace Railshot::Testing {

class RenderFixture : public RuntimeFixture {
protected:
    static constexpr int Width = 160, Height = 120;

    void SetUp() override { Open(Width, Height); }

    // The skip and the assertion return from this function alone; the caller goes on running and
    // has to check for itself.
    void Open(int width, int height) {
        // The last argument, 0, leaves a driver already chosen in the environment alone. This has
        // to happen before the window is opened, because SDL picks its video driver when it starts
        // up.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        Engine::WindowOptions options;
        options.width = width;
        options.height = height;
        options.hidden = true;
        options.resizable = false;
        window = Engine::DesktopWindow::Open(runtime(), options, error);
        if (!window) GTEST_SKIP() << "no OpenGL context can be made here: " << error;
        ASSERT_TRUE(window->GetRenderer().IsReady());
        Engine::GameObject* go = Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<Engine::Camera>();
        camera->ClearFlags = Engine::CameraClearFlags::SolidColor;
        camera->BackgroundColor = Engine::Color(0, 0, 0, 1);
    }

    /// Draws one frame and reads it back; with RAILSHOT_TEST_PICTURES set to a folder, the
    /// picture is also saved there under the test's name.
    Engine::PixelImage Draw() {
        // The size is asked for in drawable pixels, which can differ from the window's size on
        // scaled displays, and the read-back uses the same size as the frame.
        Engine::Vector2 size = window->DrawableSize();
        window->GetRenderer().RenderFrame(size);
        Engine::PixelImage image = window->GetRenderer().ReadPixels(int(size.x), int(size.y));
        if (const char* folder = std::getenv("RAILSHOT_TEST_PICTURES")) {
            std::string error;
            // A test that draws several times overwrites its picture, so the last frame is the one
            // that remains. A failed save does not fail the test.
            image.SavePng(std::string(folder) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                              ".png", error);
        }
        return image;
    }

    // Gives a new material on each call. Shapes that are meant to be drawn as one batch must be
    // given the same returned pointer.
    static std::shared_ptr<Engine::Material> Unlit(Engine::Color c) {
        auto m = std::make_shared<Engine::Material>();
        m->BaseColor = c;
        m->Lit = false;
        return m;
    }

    Engine::MeshRenderer* AddShape(Engine::PrimitiveType type, Engine::Vector3 position,
                                   std::shared_ptr<Engine::Material> material, float scale = 1) {
        Engine::GameObject* go = Create(std::string(Engine::EnumName(type)));
        go->transform().SetPosition(position);
        go->transform().SetLocalScale(Engine::Vector3(scale));
        auto* r = go->AddComponent<Engine::MeshRenderer>();
        r->Primitive = type;
        r->SharedMaterial = std::move(material);
        return r;
    }

    /// Pixel colour as 0..255 channels.
    static Engine::Vector3 Pixel(const Engine::PixelImage& image, int x, int y) {
        // Row 0 is the bottom of the picture, as in the camera's screen points, so those can be
        // used as pixel positions directly. Alpha is dropped.
        const uint8_t* p = image.At(x, y);
        return {float(p[0]), float(p[1]), float(p[2])};
    }
    // The channels are compared one by one and the limit itself still passes: with the default of
    // 8, a channel of 247 matches 255.
    static bool Near(Engine::Vector3 a, Engine::Vector3 b, float tolerance = 8) {
        return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance;
    }

    // Null until Open succeeds. The fixture does not delete it.
    Engine::DesktopWindow* window = nullptr;
    Engine::Camera* camera = nullptr;
};

}  // namespace Railshot::Testing
