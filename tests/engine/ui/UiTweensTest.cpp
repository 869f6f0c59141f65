/*
 * Checks that tweens on a canvas group's alpha, an image's colour alpha and a rect's height move
 * gradually, land exactly on their targets and stop with their widget or when killed. The tests
 * build widgets through the fixture, start tweens, step time and then read back the fields the
 * tweens write.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "UiFixture.h"

namespace EngineTests {
namespace {

class UiTweensTest : public UiFixture {};

TEST_F(UiTweensTest, FadesAndSizesReachTheirEnds) {
    Engine::Canvas* canvas = MakeCanvas();
    auto* group = canvas->gameObject().AddComponent<Engine::CanvasGroup>();
    Engine::Image* image = MakeImage(*canvas, "Image", {0, 0, 100, 0});
    auto* band = image->GetRectTransform();

    Engine::TweenAlpha(*group, 0, 0.5f).SetEase(Engine::Ease::Linear);
    Engine::TweenColorAlpha(*image, 0.25f, 0.5f).SetEase(Engine::Ease::Linear);
    Engine::TweenSizeDeltaY(*band, 600, 0.5f).SetEase(Engine::Ease::Linear);
    // Half of the half-second tweens: linear easing puts the height near 300 of 600, so the loose
    // bounds only rule out a jump.
    StepSeconds(0.25f);
    EXPECT_GT(group->Alpha, 0.1f);
    EXPECT_LT(group->Alpha, 0.9f);
    EXPECT_GT(band->SizeDelta.y, 100);
    EXPECT_LT(band->SizeDelta.y, 500);
    // 0.25 + 0.3 = 0.55 s is past the end, so the exact targets must now be in place.
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(group->Alpha, 0);
    EXPECT_FLOAT_EQ(image->Color.a, 0.25f);
    EXPECT_FLOAT_EQ(band->SizeDelta.y, 600);
    EXPECT_FLOAT_EQ(band->SizeDelta.x, 100);
}

TEST_F(UiTweensTest, TweensStopWithTheirWidget) {
    Engine::Canvas* canvas = MakeCanvas();
    Engine::Image* image = MakeImage(*canvas, "Image", {0, 0, 100, 100});
    auto* group = canvas->gameObject().AddComponent<Engine::CanvasGroup>();

    Engine::TweenColorAlpha(*image, 0, 1);
    Engine::DestroyImmediate(&image->gameObject());
    StepSeconds(1.1f);  // no use of the destroyed image

    auto handle = Engine::TweenAlpha(*group, 0, 1);
    Step();
    // Kill takes the target and returns how many tweens it ended: only the group's own one here.
    // The handle then tests false.
    EXPECT_EQ(runtime().Tweens().Kill(group), 1);
    EXPECT_FALSE(handle);
    float alpha = group->Alpha;
    Step(5);
    EXPECT_FLOAT_EQ(group->Alpha, alpha);
}

}  // namespace
}  // namespace EngineTests
