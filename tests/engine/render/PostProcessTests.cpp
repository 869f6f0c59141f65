// The screen camera's post-processing pass: the colour grade blends in with its amount, FXAA
// softens hard edges, a lower render scale still fills the screen, and a pass with nothing to
// do is skipped.
#include <gtest/gtest.h>

#include "engine/render/PostProcess.h"
#include "engine/render/RenderFixture.h"

namespace Railshot::Testing {
namespace {

using Engine::Color;
using Engine::PrimitiveType;
using Engine::Vector3;

class PostProcessTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        pass = camera->gameObject().AddComponent<Engine::PostProcess>();
    }
    /// Pixels whose red channel is neither black nor white.
    static int InBetweenPixels(const Engine::PixelImage& image) {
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

TEST_F(PostProcessTest, AntiAliasingSoftensATiltedEdge) {
    auto* shape = AddShape(PrimitiveType::Quad, {-0.2f, -0.5f, 2}, Unlit(Color(1, 1, 1, 1)), 1.2f);
    shape->transform().SetRotation(Engine::Rotation::Euler(0, 0, 17));
    pass->AntiAliasing = false;
    const int hard = InBetweenPixels(Draw());
    pass->AntiAliasing = true;
    const int soft = InBetweenPixels(Draw());
    EXPECT_GT(soft, hard + 20) << hard << " -> " << soft;
}

TEST_F(PostProcessTest, ALowerRenderScaleStillFillsTheScreenAndNothingToDoIsSkipped) {
    AddShape(PrimitiveType::Cube, {0, 0, 3}, Unlit(Color(0, 1, 0, 1)));
    pass->AntiAliasing = false;
    pass->RenderScale = 0.5f;
    Engine::PixelImage image = Draw();
    EXPECT_EQ(image.width, Width);
    EXPECT_TRUE(Near(Pixel(image, Width / 2, Height / 2), {0, 255, 0}));
    EXPECT_TRUE(Near(Pixel(image, 2, 2), {0, 0, 0}));
    const int withPass = window->GetRenderer().Stats().drawCalls;
    pass->RenderScale = 1;
    Draw();
    EXPECT_EQ(window->GetRenderer().Stats().drawCalls, withPass - 1) << "no pass without work";
}

}  // namespace
}  // namespace Railshot::Testing
