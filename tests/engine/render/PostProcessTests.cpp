// The screen camera's post-processing pass: the colour grade blends in with its amount, FXAA and
// multisampling soften hard edges, a lower render scale still fills the screen, and a pass with
// nothing to do is skipped.
#include <gtest/gtest.h>

#include "engine/render/PostProcess.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderFixture.h"

namespace Railshot::Testing {
namespace {

using Engine::Color;
using Engine::PrimitiveType;
using Engine::Vector3;

// Puts a PostProcess component on the fixture's camera; the tests change its settings between
// frames and compare the pictures.
class PostProcessTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip inside the base SetUp returns from that function alone, so control still arrives
        // here. Without this check the null camera would be used on machines that have no OpenGL
        // context.
        if (IsSkipped()) return;
        pass = camera->gameObject().AddComponent<Engine::PostProcess>();
    }
    /// Pixels whose red channel is neither black nor white.
    static int InBetweenPixels(const Engine::PixelImage& image) {
        // The image must be the fixture's Width x Height. Over a white shape on black, the values
        // between 20 and 235 are blended edge pixels, so their number tells how soft the edges
        // are.
        int count = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const float r = Pixel(image, x, y).x;
                if (r > 20 && r < 235) ++count;
            }
        return count;
    }
    Engine::PostProcess* pass = nullptr;
};

// Pure red has a brightness of 0.299 * 255, about 76, so full grading without saturation gives
// (76, 76, 76). At an amount of 0.5 the result lies halfway: (255 + 76) / 2 is about 166 for red
// and 76 / 2 = 38 for the others.
TEST_F(PostProcessTest, TheGradeBlendsInWithItsAmount) {
    pass->AntiAliasing = false;
    pass->GradingSaturation = 0;  // fully graded: grey
    pass->GradingContrast = 1;
    pass->GradingTint = Color(1, 1, 1, 1);
    AddShape(PrimitiveType::Cube, {0, 0, 3}, Unlit(Color(1, 0, 0, 1)), 3);
    struct Case {
        float amount;
        Vector3 expected;
    } cases[] = {{0, {255, 0, 0}}, {1, {76, 76, 76}}, {0.5f, {166, 38, 38}}};
    for (const Case& c : cases) {
        pass->GradingAmount = c.amount;
        EXPECT_TRUE(Near(Pixel(Draw(), Width / 2, Height / 2), c.expected, 4)) << "amount " << c.amount;
    }
}

// The red quad covers the centre and the blue cube the rest. Blue has a brightness of 0.114 * 255,
// about 29, and must turn to that grey with the mask on or off. The centre changes from grey 76 to
// its own red when the mask is on.
TEST_F(PostProcessTest, TheMaskKeepsWhatMaskingMaterialsCoverOutOfTheGrade) {
    pass->AntiAliasing = false;
    pass->GradingAmount = 1;
    pass->GradingSaturation = 0;
    pass->GradingContrast = 1;
    pass->GradingTint = Color(1, 1, 1, 1);
    AddShape(PrimitiveType::Cube, {0, 0, 5}, Unlit(Color(0, 0, 1, 1)), 6);  // the graded background
    auto blood = Unlit(Color(1, 0, 0, 1));
    blood->Transparent = true;
    blood->PostFXMask = true;
    AddShape(PrimitiveType::Quad, {0, 0, 2}, blood, 0.5f);
    const struct {
        bool mask;
        Vector3 centre;
    } cases[] = {{false, {76, 76, 76}}, {true, {255, 0, 0}}};
    for (const auto& c : cases) {
        pass->MaskEnabled = c.mask;
        const Engine::PixelImage picture = Draw();
        EXPECT_TRUE(Near(Pixel(picture, Width / 2, Height / 2), c.centre, 4)) << "mask " << c.mask;
        EXPECT_TRUE(Near(Pixel(picture, 4, 4), {29, 29, 29}, 4)) << "mask " << c.mask << ": background graded";
    }
}

TEST_F(PostProcessTest, AntiAliasingSoftensATiltedEdgeUnlessTheSessionForbidsIt) {
    auto* shape = AddShape(PrimitiveType::Quad, {-0.2f, -0.5f, 2}, Unlit(Color(1, 1, 1, 1)), 1.2f);
    // The tilt makes the edges cross pixel rows and columns. An upright edge could fall exactly
    // between pixels and would then have nothing to soften.
    shape->transform().SetRotation(Engine::Rotation::Euler(0, 0, 17));
    pass->AntiAliasing = false;
    const int hard = InBetweenPixels(Draw());
    pass->AntiAliasing = true;
    // Zero samples leaves the softening to FXAA, while 2 and 4 use multisampling; the margin of 20
    // pixels has to be reached both ways.
    for (int samples : {0, 2, 4}) {
        pass->AntiAliasingSamples = samples;
        const int soft = InBetweenPixels(Draw());
        EXPECT_GT(soft, hard + 20) << samples << " samples: " << hard << " -> " << soft;
    }
    // The low quality level: no anti-aliasing whatever the camera asks.
    runtime().Service<Engine::RenderQuality>().AntiAliasing = false;
    // The component still asks for four samples here, so the drop back to the hard count shows
    // that the session's setting wins.
    EXPECT_LE(InBetweenPixels(Draw()), hard + 2);
}

// PlanFor is a plain calculation from two sets of settings, so this test needs no window or scene
// and runs where the drawing tests are skipped.
TEST(PostProcessPlan, WhatTheCameraDrawsFollowsItsSettingsAndTheSessionQuality) {
    struct Case {
        const char* what;
        bool antiAliasing;
        int samples;
        float grading, scale, qualityScale;
        bool qualityAntiAliasing;
        // The values in the table stand for scale, samples, fxaa, pass and offScreen, in that
        // order. The two scales are multiplied and then held at 0.25 or above: 0.5 * 0.4 = 0.2
        // becomes 0.25. Multisampling needs an off-screen target but no pass of its own, whereas
        // FXAA, grading or a changed scale does need the pass.
        Engine::PostProcess::Plan expected;
    } cases[] = {
        {"multisampled only: resolved, no pass", true, 4, 0, 1, 1, true, {1, 4, false, false, true}},
        {"FXAA needs the pass", true, 0, 0, 1, 1, true, {1, 0, true, true, true}},
        {"three samples round down to two", true, 3, 0, 1, 1, true, {1, 2, false, false, true}},
        {"multisampled and graded", true, 4, 0.5f, 1, 1, true, {1, 4, false, true, true}},
        {"nothing to do: straight to the screen", false, 4, 0, 1, 1, true, {1, 0, false, false, false}},
        {"the session's factor scales the picture", false, 0, 0, 1, 0.5f, true, {0.5f, 0, false, true, true}},
        {"scales multiply and stay above a quarter", false, 0, 0, 0.5f, 0.4f, true, {0.25f, 0, false, true, true}},
        {"the session forbids anti-aliasing", true, 4, 0, 1, 1, false, {1, 0, false, false, false}},
    };
    for (const Case& c : cases) {
        Engine::PostProcess pass;
        pass.AntiAliasing = c.antiAliasing;
        pass.AntiAliasingSamples = c.samples;
        pass.GradingAmount = c.grading;
        pass.RenderScale = c.scale;
        Engine::RenderQuality quality;
        quality.RenderScale = c.qualityScale;
        quality.AntiAliasing = c.qualityAntiAliasing;
        const Engine::PostProcess::Plan plan = pass.PlanFor(quality);
        EXPECT_FLOAT_EQ(plan.scale, c.expected.scale) << c.what;
        EXPECT_EQ(plan.samples, c.expected.samples) << c.what;
        EXPECT_EQ(plan.fxaa, c.expected.fxaa) << c.what;
        EXPECT_EQ(plan.pass, c.expected.pass) << c.what;
        EXPECT_EQ(plan.offScreen, c.expected.offScreen) << c.what;
    }
}

TEST_F(PostProcessTest, ALowerRenderScaleStillFillsTheScreenAndNothingToDoIsSkipped) {
    AddShape(PrimitiveType::Cube, {0, 0, 3}, Unlit(Color(0, 1, 0, 1)));
    pass->AntiAliasing = false;
    pass->RenderScale = 0.5f;
    Engine::PixelImage image = Draw();
    EXPECT_EQ(image.width, Width);
    // At half scale the scene is drawn at 80 x 60. Copied unstretched into a corner of the window
    // it would put the cube's centre in the wrong place, so a green centre shows that the picture
    // was enlarged.
    EXPECT_TRUE(Near(Pixel(image, Width / 2, Height / 2), {0, 255, 0}));
    EXPECT_TRUE(Near(Pixel(image, 2, 2), {0, 0, 0}));
    // Kept now because Stats describes the latest frame. The scene is the same in both frames, so
    // the one draw call of difference is the pass itself.
    const int withPass = window->GetRenderer().Stats().drawCalls;
    pass->RenderScale = 1;
    Draw();
    EXPECT_EQ(window->GetRenderer().Stats().drawCalls, withPass - 1) << "no pass without work";
}

}  // namespace
}  // namespace Railshot::Testing
