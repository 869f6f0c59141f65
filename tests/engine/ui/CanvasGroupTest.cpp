/*
 * Checks how nested canvas groups combine their opacity and touch settings for the widgets beneath
 * them. The constructor builds a canvas holding an outer rectangle, an inner one and an image,
 * with a group on each rectangle. The tests set group fields and read the combined result straight
 * back, without stepping a frame.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/ui/Button.h"
#include "UiFixture.h"

namespace EngineTests {
namespace {

class CanvasGroupTest : public UiFixture {
protected:
    CanvasGroupTest() {
        canvas = MakeCanvas();
        outer = MakeRect(*canvas, "Outer", {0, 0, 400, 400});
        inner = MakeRect(*outer, "Inner", {0, 0, 200, 200});
        image = MakeImage(*inner, "Image", {0, 0, 100, 100});
        outerGroup = outer->gameObject().AddComponent<Engine::CanvasGroup>();
        innerGroup = inner->gameObject().AddComponent<Engine::CanvasGroup>();
    }
    Engine::Canvas* canvas;
    Engine::RectTransform *outer, *inner;
    Engine::Image* image;
    Engine::CanvasGroup *outerGroup, *innerGroup;
};

TEST_F(CanvasGroupTest, AlphaMultipliesDownTheHierarchy) {
    outerGroup->Alpha = 0.5f;
    innerGroup->Alpha = 0.5f;
    image->Color.a = 0.8f;
    EXPECT_FLOAT_EQ(innerGroup->EffectiveAlpha(), 0.25f);
    // The image's own alpha joins the product: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.2f);

    innerGroup->IgnoreParentGroups = true;
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.4f);

    innerGroup->IgnoreParentGroups = false;
    // A disabled group drops out of the product: 0.5 from the outer group times 0.8 is 0.4 again,
    // now without the inner group's factor.
    innerGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.4f);

    outerGroup->Alpha = 3;  // out of range counts as fully opaque
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.8f);
}

TEST_F(CanvasGroupTest, InteractableAndBlockingCombineUpToAGroupThatIgnoresItsParents) {
    auto* button = image->gameObject().AddComponent<Engine::Button>();
    EXPECT_TRUE(button->IsInteractable());

    outerGroup->Interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    innerGroup->IgnoreParentGroups = true;
    EXPECT_TRUE(button->IsInteractable());
    innerGroup->Interactable = false;
    EXPECT_FALSE(button->IsInteractable());

    EXPECT_TRUE(Engine::CanvasGroup::BlocksRaycastsAt(image->gameObject()));
    innerGroup->IgnoreParentGroups = false;
    outerGroup->BlocksRaycasts = false;
    EXPECT_FALSE(Engine::CanvasGroup::BlocksRaycastsAt(image->gameObject()));
    // The canvas object sits above both groups, so the outer group's setting cannot reach it.
    EXPECT_TRUE(Engine::CanvasGroup::BlocksRaycastsAt(canvas->gameObject()));
}

}  // namespace
}  // namespace EngineTests
