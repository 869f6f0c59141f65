/*
 * Draws small scenes in a hidden window and compares the pixels, or the renderer's counters, with
 * what the scene must give. A test places shapes in front of the camera, calls Draw and samples
 * the picture, often at the pixel WorldToScreenPoint names for a world position. Stats describes
 * the latest frame, so it is read before the next Draw. Session switches such as shadows come from
 * the RenderQuality service, while fog, ambient light and sky come from a RenderSettings component
 * in the scene. Thresholds leave room for rounding and edge pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Light.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderFixture.h"

namespace Railshot::Testing {
namespace {

using Engine::Color;
using Engine::PrimitiveType;
using Engine::Vector3;

class RendererTest : public RenderFixture {};

TEST_F(RendererTest, SolidBackgroundAndUnlitColour) {
    camera->BackgroundColor = Color(1, 0, 0, 1);
    // The cube covers the middle of the view and leaves the corners free, so one picture shows
    // both the surface and the cleared background.
    AddShape(PrimitiveType::Cube, {0, 0, 5}, Unlit(Color(0, 1, 0, 1)));
    Engine::PixelImage image = Draw();
    EXPECT_TRUE(Near(Pixel(image, Width / 2, Height / 2), {0, 255, 0}));
    EXPECT_TRUE(Near(Pixel(image, 2, 2), {255, 0, 0}));
}

// Left-handed scene: +x is to the right, +y up on the screen of a camera looking along +z;
// where the camera says a point lands is where it is drawn.
TEST_F(RendererTest, WorldToScreenPointMatchesThePicture) {
    struct Case {
        Vector3 position;
        bool right, up;
    } cases[] = {{{1.5f, 1, 6}, true, true}, {{-1.5f, 1, 6}, false, true}, {{1.5f, -1, 6}, true, false}};
    for (auto& c : cases) {
        auto* r = AddShape(PrimitiveType::Sphere, c.position, Unlit(Color(1, 1, 1, 1)), 0.4f);
        Vector3 screen = camera->WorldToScreenPoint(c.position);
        EXPECT_EQ(screen.x > Width / 2.0f, c.right);
        // Screen y counts upwards from the bottom edge, so a point above the camera's axis gives a
        // value over half the height.
        EXPECT_EQ(screen.y > Height / 2.0f, c.up);
        Engine::PixelImage image = Draw();
        EXPECT_TRUE(Near(Pixel(image, int(screen.x), int(screen.y)), {255, 255, 255}))
            << c.position.x << "," << c.position.y;
        // Removed at once, so the white sphere of one case cannot be taken for the next one's.
        Engine::DestroyImmediate(&r->gameObject());
    }
}

// A mirrored camera shows +x on the left, says so for screen points, and still draws the front
// faces of one-sided surfaces (a quad facing it) and hides their backs.
TEST_F(RendererTest, MirroredCameraFlipsThePictureAndKeepsFrontFaces) {
    camera->Mirrored = true;
    auto* marker = AddShape(PrimitiveType::Sphere, {1.5f, 0, 6}, Unlit(Color(1, 1, 1, 1)), 0.4f);
    const Vector3 screen = camera->WorldToScreenPoint(marker->transform().position());
    EXPECT_LT(screen.x, Width / 2.0f);
    auto* facing = AddShape(PrimitiveType::Quad, {-1.5f, 0, 6}, Unlit(Color(0, 1, 0, 1)));
    // A quad's front faces -z: towards the camera.
    const Vector3 quadOnScreen = camera->WorldToScreenPoint(facing->transform().position());
    EXPECT_GT(quadOnScreen.x, Width / 2.0f);
    Engine::PixelImage image = Draw();
    EXPECT_TRUE(Near(Pixel(image, int(screen.x), int(screen.y)), {255, 255, 255}));
    EXPECT_TRUE(Near(Pixel(image, int(quadOnScreen.x), int(quadOnScreen.y)), {0, 255, 0}));
    camera->Mirrored = false;
    image = Draw();
    // Mirroring reflects a column about the middle of the picture: in a width of 160, column 100
    // becomes column 60. Subtracting from Width therefore finds the same quad in the unmirrored
    // picture.
    EXPECT_TRUE(Near(Pixel(image, Width - int(quadOnScreen.x), int(quadOnScreen.y)), {0, 255, 0}))
        << "the same face unmirrored";
    // Half a turn about y points the quad's back at the camera. Mirroring reverses the winding on
    // screen, so a renderer that did not allow for it would show this back and hide the front.
    facing->transform().SetRotation(Engine::Rotation::Euler(0, 180, 0));
    camera->Mirrored = true;
    image = Draw();
    EXPECT_TRUE(Near(Pixel(image, int(quadOnScreen.x), int(quadOnScreen.y)), {0, 0, 0})) << "its back is culled";
}

TEST_F(RendererTest, CullsByLayerMaskAndFrustum) {
    auto* hidden = AddShape(PrimitiveType::Cube, {0, 0, 5}, Unlit(Color(0, 0, 1, 1)));
    hidden->gameObject().SetLayer(3);
    // Clears bit 3 and leaves the other layers visible.
    camera->CullingMask = ~(1 << 3);
    AddShape(PrimitiveType::Cube, {0, 0, -5}, Unlit(Color(0, 0, 1, 1)));  // behind the camera
    Engine::PixelImage image = Draw();
    EXPECT_TRUE(Near(Pixel(image, Width / 2, Height / 2), {0, 0, 0}));
    EXPECT_EQ(window->GetRenderer().Stats().objectsDrawn, 0);
    // Just the cube behind the camera counts as culled; the one on the masked layer is left out of
    // both counters.
    EXPECT_EQ(window->GetRenderer().Stats().objectsCulled, 1);
    // With all bits set the layer no longer matters, so the cube in front is drawn and the one
    // behind stays out.
    camera->CullingMask = -1;
    Draw();
    EXPECT_EQ(window->GetRenderer().Stats().objectsDrawn, 1);
}

TEST_F(RendererTest, SharedMaterialAndMeshDrawInOneBatch) {
    auto material = Unlit(Color(1, 1, 0, 1));
    // Ten columns by five rows, with x from -5 to 4 and y from -2 to 2, far enough away to be in
    // view together.
    for (int i = 0; i < 50; ++i) AddShape(PrimitiveType::Cube, {float(i % 10) - 5, float(i / 10) - 2, 12}, material, 0.5f);
    AddShape(PrimitiveType::Sphere, {0, 0, 12}, material, 0.5f);
    Draw();
    EXPECT_EQ(window->GetRenderer().Stats().objectsDrawn, 51);
    // One call covers the 50 cubes and one the sphere: sharing the material is not enough, the
    // mesh has to be the same too.
    EXPECT_EQ(window->GetRenderer().Stats().drawCalls, 2);
}

// Merged batches leave out the triangles turned away from the eye before the driver sees
// them: from every viewpoint, inside a cube included, the picture is what the driver's own
// culling of the same objects drawn one by one gives (mirrored and stretched ones too), also
// through a mirrored camera.
TEST_F(RendererTest, MergedBatchesShowWhatSeparateDrawsShow) {
    Engine::GameObject* sun = Create("Sun");
    sun->AddComponent<Engine::Light>();
    sun->transform().SetRotation(Engine::Rotation::Euler(40, 30, 0));
    auto shared = std::make_shared<Engine::Material>();
    std::vector<Engine::MeshRenderer*> cubes;
    for (int i = 0; i < 12; ++i) {
        auto* r = AddShape(PrimitiveType::Cube, {float(i % 4) * 1.6f - 2.4f, float(i / 4) * 1.5f - 1.5f, 6}, shared);
        r->transform().SetRotation(Engine::Rotation::Euler(float(i) * 17, float(i) * 29, float(i) * 7));
        // A third of the cubes have a negative x scale, which turns their triangles' winding
        // round. Culling that ignored the sign would show the insides of these cubes.
        r->transform().SetLocalScale(i % 3 == 0 ? Vector3(-0.9f, 0.8f, 0.7f) : Vector3(0.6f + 0.05f * float(i)));
        // The tints differ from cube to cube, and the batch must still hold together: a tint
        // belongs to the object and not to the material.
        r->Tint = Color(0.3f + 0.05f * float(i), 0.9f - 0.05f * float(i), 0.5f, 1);
        cubes.push_back(r);
    }
    const Vector3 eyes[] = {{0, 0, 0}, {4, 3, 1}, {-5, -4, 12}, {-2.4f, -1.5f, 6}};  // the last inside a cube
    camera->FieldOfView = 100;
    for (bool mirrored : {false, true})
    for (Vector3 eye : eyes) {
        camera->Mirrored = mirrored;
        camera->transform().SetPosition(eye);
        // Aims at a point near the middle of the grid, so cubes are in view from each of the eyes.
        camera->transform().SetRotation(Engine::Rotation::LookRotation(Vector3(0.3f, 0.2f, 6) - eye));
        // Goes back to the shared material, since the previous round left every cube with its own.
        for (auto* r : cubes) r->SharedMaterial = shared;
        Engine::PixelImage merged = Draw();
        EXPECT_EQ(window->GetRenderer().Stats().drawCalls, 1);
        // Has to be read before the second Draw replaces the counters; it is then the number of
        // separate calls to expect.
        int drawn = window->GetRenderer().Stats().objectsDrawn;
        for (auto* r : cubes) r->SharedMaterial = std::make_shared<Engine::Material>();  // alike, not shared
        Engine::PixelImage separate = Draw();
        EXPECT_EQ(window->GetRenderer().Stats().drawCalls, drawn);
        // Vertices moved on the processor round differently: a few edge pixels may differ.
        int differing = 0, covered = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                // A pixel counts as different when one of its channels is off by more than 12, so
                // slight shading differences are not counted.
                differing += !Near(Pixel(merged, x, y), Pixel(separate, x, y), 12);
                covered += !Near(Pixel(separate, x, y), {0, 0, 0}, 2);
            }
        // Allows 160 * 120 / 200 = 96 pixels out of 19200.
        EXPECT_LE(differing, Width * Height / 200)
            << "eye " << eye.x << "," << eye.y << "," << eye.z << (mirrored ? ", mirrored" : "");
        // Two black pictures would agree perfectly, so a minimum of visible surface is required:
        // 1920 pixels from inside the cube and 384 from the other eyes.
        EXPECT_GT(covered, eye == eyes[3] ? Width * Height / 10 : Width * Height / 50);
    }
}

TEST_F(RendererTest, DirectionalLightShadesFacesAndAmbientFillsTheRest) {
    Engine::GameObject* sun = Create("Sun");
    sun->AddComponent<Engine::Light>()->Intensity = 1;
    // A light shines along its forward axis, +z; a quarter turn about y points that along +x.
    sun->transform().SetRotation(Engine::Rotation::Euler(0, 90, 0));  // shines along +x
    auto* settings = Create("Settings")->AddComponent<Engine::RenderSettings>();
    settings->AmbientColor = Color(0.2f, 0.2f, 0.2f, 1);
    auto lit = std::make_shared<Engine::Material>();
    auto* cube = AddShape(PrimitiveType::Cube, {0, 0, 4}, lit, 1.5f);
    // Turned by 45 degrees, the cube shows two faces that meet in the middle column, so samples 12
    // pixels to either side fall on different faces.
    cube->transform().SetRotation(Engine::Rotation::Euler(0, 45, 0));  // one face lit, one dark
    Engine::PixelImage image = Draw();
    Vector3 left = Pixel(image, Width / 2 - 12, Height / 2), right = Pixel(image, Width / 2 + 12, Height / 2);
    // The face turned towards -x meets the light; the other sees only ambient light.
    EXPECT_GT(left.x, right.x + 60);
    // The dark face has nothing but the ambient light: 0.2 * 255 = 51.
    EXPECT_TRUE(Near(right, {51, 51, 51}, 10)) << right.x << " " << right.y << " " << right.z;
}

TEST_F(RendererTest, TheSunCastsShadowsUnlessTheSessionTurnsThemOff) {
    Engine::GameObject* sun = Create("Sun");
    sun->AddComponent<Engine::Light>()->Intensity = 1;
    sun->transform().SetRotation(Engine::Rotation::Euler(90, 0, 0));  // straight down
    auto* settings = Create("Settings")->AddComponent<Engine::RenderSettings>();
    settings->AmbientColor = Color(0.2f, 0.2f, 0.2f, 1);
    auto lit = std::make_shared<Engine::Material>();
    AddShape(PrimitiveType::Plane, {0, -1, 6}, lit);  // a floor 10 units wide
    // The cube's underside is at y = 0, level with the camera. The line of sight to the floor
    // below it stays under the cube, so its shadow can be seen.
    AddShape(PrimitiveType::Cube, {0, 0.5f, 6}, lit);  // above it, clear of the floor point's view
    auto pixelOf = [&](const Engine::PixelImage& image, Vector3 world) {
        Vector3 screen = camera->WorldToScreenPoint(world);
        return Pixel(image, int(screen.x), int(screen.y));
    };
    // With the light straight down the shadow covers x from -0.5 to 0.5 and z from 5.5 to 6.5. The
    // first point is inside it and the second well outside.
    const Vector3 underCube{0, -1, 6}, inTheSun{2.5f, -1, 6};
    Engine::PixelImage image = Draw();
    EXPECT_GT(pixelOf(image, inTheSun).x, pixelOf(image, underCube).x + 100) << "the cube's shadow";
    // A second point inside the shadow must have nearly the same shade, which catches a shadow
    // broken up by stripes or gaps.
    EXPECT_TRUE(Near(pixelOf(image, underCube), pixelOf(image, {-0.2f, -1, 5.8f}), 6)) << "one shade inside";
    EXPECT_GT(window->GetRenderer().Stats().shadowDrawCalls, 0);

    runtime().Service<Engine::RenderQuality>().Shadows = false;
    image = Draw();
    EXPECT_TRUE(Near(pixelOf(image, underCube), pixelOf(image, inTheSun), 6)) << "no shadows";
    // With shadows off the casters must not be drawn into a map at all; hiding the result would
    // not be enough.
    EXPECT_EQ(window->GetRenderer().Stats().shadowDrawCalls, 0);
}

// With a refresh of two frames the second frame reuses the map (no caster draws) and a moved
// caster's shadow trails by that frame; the next one is drawn anew, and so is the map after a cut.
TEST_F(RendererTest, AShadowMapServesTwoFramesAndIsRedrawnAfterACut) {
    runtime().Service<Engine::RenderQuality>().ShadowRefreshFrames = 2;
    Engine::GameObject* sun = Create("Sun");
    sun->AddComponent<Engine::Light>()->Intensity = 1;
    sun->transform().SetRotation(Engine::Rotation::Euler(90, 0, 0));  // straight down
    Create("Settings")->AddComponent<Engine::RenderSettings>()->AmbientColor = Color(0.2f, 0.2f, 0.2f, 1);
    auto lit = std::make_shared<Engine::Material>();
    AddShape(PrimitiveType::Plane, {0, -1, 6}, lit);
    Engine::MeshRenderer* cube = AddShape(PrimitiveType::Cube, {-2, 0.5f, 6}, lit);
    auto brightnessAt = [&](const Engine::PixelImage& image, Vector3 world) {
        Vector3 screen = camera->WorldToScreenPoint(world);
        return Pixel(image, int(screen.x), int(screen.y)).x;
    };
    const Vector3 left{-2, -1, 6}, right{2, -1, 6};
    Engine::PixelImage first = Draw();
    // The cube starts on the left, so the floor there is in shadow and the right side is lit. The
    // checks below use the same two points and look for the dark one to change sides.
    EXPECT_LT(brightnessAt(first, left) + 100, brightnessAt(first, right));
    cube->transform().SetPosition({2, 0.5f, 6});
    Engine::PixelImage reused = Draw();
    // This is the second frame of the pair. The cube has moved, but with no caster draws the
    // shadow has to stay where it was.
    EXPECT_EQ(window->GetRenderer().Stats().shadowDrawCalls, 0);
    EXPECT_LT(brightnessAt(reused, left) + 100, brightnessAt(reused, right)) << "the shadow trails a frame";
    Engine::PixelImage redrawn = Draw();
    EXPECT_GT(window->GetRenderer().Stats().shadowDrawCalls, 0);
    EXPECT_GT(brightnessAt(redrawn, left), brightnessAt(redrawn, right) + 100);

    cube->transform().SetPosition({-2, 0.5f, 6});
    // The third frame drew the map, so this fourth one would normally reuse it. The camera's jump
    // of one unit has to force a new map, and the cube is moved as well so that an old one would
    // show.
    camera->transform().SetPosition(camera->transform().position() + Vector3(0, 0, -1));  // a cut
    Engine::PixelImage afterCut = Draw();
    EXPECT_GT(window->GetRenderer().Stats().shadowDrawCalls, 0);
    EXPECT_LT(brightnessAt(afterCut, left) + 100, brightnessAt(afterCut, right));
}

TEST_F(RendererTest, FogFadesDistantSurfacesToTheFogColour) {
    auto* settings = Create("Settings")->AddComponent<Engine::RenderSettings>();
    settings->Fog = true;
    settings->FogColor = Color(0, 0, 1, 1);
    settings->FogDensity = 0.05f;
    AddShape(PrimitiveType::Cube, {-1.2f, 0, 3}, Unlit(Color(1, 0, 0, 1)));
    AddShape(PrimitiveType::Cube, {30, 0, 60}, Unlit(Color(1, 0, 0, 1)), 10);
    Engine::PixelImage image = Draw();
    // Both cubes are centred at y = 0, the height of the camera, so they cross the picture's
    // middle row and the column alone has to be looked up.
    Vector3 nearPixel = Pixel(image, int(camera->WorldToScreenPoint({-1.2f, 0, 3}).x), Height / 2);
    Vector3 farPixel = Pixel(image, int(camera->WorldToScreenPoint({30, 0, 60}).x), Height / 2);
    EXPECT_GT(nearPixel.x, 200);  // exp(-(0.05 * 2.8)^2) ~ 0.98
    EXPECT_LT(farPixel.x, 30);    // exp(-(0.05 * 62)^2) ~ 0.0
    // The red must give way to the fog's blue; a cube that had merely gone dark would pass the
    // check before this one.
    EXPECT_GT(farPixel.z, 220);
    settings->Fog = false;
    // Without fog the far cube has its full red again, which shows that the sampled pixel really
    // lies on it.
    EXPECT_GT(Pixel(Draw(), int(camera->WorldToScreenPoint({30, 0, 60}).x), Height / 2).x, 240);
}

TEST_F(RendererTest, GradientSkyRunsFromTopToBottomColour) {
    camera->ClearFlags = Engine::CameraClearFlags::Skybox;
    // Half of the 90 degrees lies above the horizon, so the top row looks about 45 degrees up and
    // the bottom row as far down, enough for the end colours to show.
    camera->FieldOfView = 90;
    auto* settings = Create("Settings")->AddComponent<Engine::RenderSettings>();
    settings->SkyTopColor = Color(0, 0, 1, 1);
    settings->SkyHorizonColor = Color(1, 1, 1, 1);
    settings->SkyBottomColor = Color(1, 0, 0, 1);
    Engine::PixelImage image = Draw();
    // The middle row is close to the horizon but not exactly on it, hence the wide tolerance.
    EXPECT_TRUE(Near(Pixel(image, Width / 2, Height / 2), {255, 255, 255}, 40));
    Vector3 top = Pixel(image, Width / 2, Height - 1), bottom = Pixel(image, Width / 2, 0);
    // The horizon is white, so blue standing out from red at the top means that the colour has
    // moved well away from it. The bottom is checked the other way round.
    EXPECT_GT(top.z, top.x + 100);
    EXPECT_GT(bottom.x, bottom.z + 100);
}

TEST_F(RendererTest, SkyExposureScalesTheSkysBrightness) {
    camera->ClearFlags = Engine::CameraClearFlags::Skybox;
    auto* settings = Create("Settings")->AddComponent<Engine::RenderSettings>();
    settings->SkyHorizonColor = Color(0.8f, 0.8f, 0.8f, 1);
    const Vector3 full = Pixel(Draw(), Width / 2, Height / 2);
    settings->SkyExposure = 0.5f;
    const Vector3 half = Pixel(Draw(), Width / 2, Height / 2);
    // Compared with the first picture and not with a fixed colour: if that gives 204, half the
    // exposure must give 102, within 3.
    EXPECT_TRUE(Near(half, full * 0.5f, 3)) << full.x << " -> " << half.x;
}

TEST_F(RendererTest, SkyMaterialShowsItsPanoramaTinted) {
    // A panorama whose upper half is white and lower half black.
    Engine::PixelImage panorama;
    panorama.width = 8;
    panorama.height = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Rows count from the bottom, so rows 4 to 7 are the upper half.
            uint8_t v = y >= 4 ? 255 : 0;
            panorama.pixels.insert(panorama.pixels.end(), {v, v, v, 255});
        }
    auto dir = std::filesystem::temp_directory_path() / "railshot-sky-test";
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(panorama.SavePng(dir / "sky.png", error)) << error;
    auto sky = std::make_shared<Engine::Material>();
    sky->Texture = (dir / "sky.png").string();
    // The tint multiplies the panorama: white becomes green and black stays black. A sky painted
    // plain green would fail the check near the bottom.
    sky->BaseColor = Color(0, 1, 0, 1);
    Create("Settings")->AddComponent<Engine::RenderSettings>()->SkyMaterial = sky;
    camera->ClearFlags = Engine::CameraClearFlags::Skybox;
    Engine::PixelImage image = Draw();
    EXPECT_TRUE(Near(Pixel(image, Width / 2, Height - 5), {0, 255, 0}, 30));
    EXPECT_TRUE(Near(Pixel(image, Width / 2, 5), {0, 0, 0}, 30));
    std::filesystem::remove_all(dir);
}

TEST_F(RendererTest, MissingMeshAndTextureFilesShowMagentaWithOneErrorEach) {
    // The primitive is None so that the mesh has to come from the file.
    auto* r = AddShape(PrimitiveType::None, {-1, 0, 4}, Unlit(Color(0, 1, 0, 1)));
    r->MeshFile = "Meshes/does-not-exist.obj";
    auto textured = Unlit(Color(1, 1, 1, 1));
    textured->Texture = "Textures/missing.png";
    AddShape(PrimitiveType::Cube, {1, 0, 4}, textured);
    Engine::PixelImage image = Draw();
    // A second frame meets the same missing files again; the counts of 1 below show that the
    // errors are not repeated with every frame.
    Draw();
    EXPECT_TRUE(Near(Pixel(image, int(camera->WorldToScreenPoint({-1, 0, 4}).x), Height / 2), {255, 0, 255}));
    EXPECT_TRUE(Near(Pixel(image, int(camera->WorldToScreenPoint({1, 0, 4}).x), Height / 2), {255, 0, 255}));
    EXPECT_EQ(log().Count(Engine::LogLevel::Error, "does-not-exist.obj"), 1);
    EXPECT_EQ(log().Count(Engine::LogLevel::Error, "missing.png"), 1);
}

TEST_F(RendererTest, CameraDrawsIntoRenderTexture) {
    // The size differs from the window's, so a picture drawn with the window's dimensions would
    // not match.
    auto texture = std::make_shared<Engine::RenderTexture>(32, 16);
    Engine::GameObject* go = Create("RT Camera");
    go->transform().SetPosition({0, 0, -10});
    auto* rtCamera = go->AddComponent<Engine::Camera>();
    rtCamera->TargetTexture = texture;
    rtCamera->ClearFlags = Engine::CameraClearFlags::SolidColor;
    rtCamera->BackgroundColor = Color(0, 0, 1, 1);
    AddShape(PrimitiveType::Cube, {0, 0, 0}, Unlit(Color(1, 1, 0, 1)), 3);
    // From z = 100 the main camera looks along +z, away from the cube at the origin, so the yellow
    // must come from the other camera.
    camera->transform().SetPosition({0, 0, 100});  // the main camera sees nothing
    Draw();
    Engine::PixelImage picture = window->GetRenderer().ReadTexture(*texture);
    ASSERT_EQ(picture.width, 32);
    EXPECT_TRUE(Near(Pixel(picture, 16, 8), {255, 255, 0}));
    EXPECT_TRUE(Near(Pixel(picture, 0, 0), {0, 0, 255}));
    // One Draw must fill the texture once, not once for each camera in the scene.
    EXPECT_EQ(texture->RenderedFrames, 1);
}

TEST_F(RendererTest, ScreenshotIsWrittenAsPng) {
    camera->BackgroundColor = Color(0, 1, 0, 1);
    auto file = std::filesystem::temp_directory_path() / "railshot-render-test.png";
    // A file left by an earlier run would break the check that nothing is there after the first
    // step.
    std::filesystem::remove(file);
    // The 2 is a number of frames: after one step the file must be absent, and after the next it
    // must be saved.
    window->RequestScreenshot(file, 2);
    Step(1);
    EXPECT_FALSE(std::filesystem::exists(file));
    Step(1);
    ASSERT_TRUE(window->ScreenshotSaved());
    // Loading the file back checks that it can be read and has the right size and colour, beyond
    // the mere fact that it exists.
    auto loaded = Engine::PixelImage::Load(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, Width);
    EXPECT_TRUE(Near(Pixel(*loaded, 5, 5), {0, 255, 0}));
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace Railshot::Testing
