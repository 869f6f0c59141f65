/*
 * Checks the arithmetic that turns anchors, pivot, offset and size into rectangles, and the canvas
 * scaling that turns those into screen pixels. The tests build a small tree, change fields and
 * read the results back at once, so layout has to follow a change without a frame being stepped.
 * GetRect is expected in canvas units from the bottom left, while corners and point tests on a
 * screen canvas are in pixels.
 */
#include "engine/ui/RectTransform.h"

#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "UiFixture.h"

namespace EngineTests {
namespace {

using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;

class RectTransformTest : public UiFixture {};

struct LayoutCase {
    const char* label;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeInsideTheCanvas) {
    // The size is the anchor span plus SizeDelta, and the pivot lands at its own fraction of that
    // span plus AnchoredPosition. For the centred point the pivot is at (640 + 10, 360 + 20) =
    // (650, 380), and half of 100 x 50 back from it gives (600, 355). For the right half the
    // anchors span x 640 to 1280, so the pivot is at 1270 and the left edge at 1270 - 640 = 630.
    const LayoutCase cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {600, 355, 100, 50}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
        {"stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1260, 680}},
        {"top right, pivot bottom left", {1, 1}, {1, 1}, {0, 0}, {-100, -50}, {100, 50}, {1180, 670, 100, 50}},
        {"bottom left, pivot top right", {0, 0}, {0, 0}, {1, 1}, {200, 100}, {100, 50}, {100, 50, 100, 50}},
        {"bottom band", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 600}, {0, 0, 1280, 600}},
        {"right half, offset by the pivot", {0.5f, 0}, {1, 1}, {1, 0.5f}, {-10, 0}, {0, 0}, {630, 0, 640, 720}},
    };
    Engine::Canvas* canvas = MakeCanvas();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.label);
        auto* r = MakeRect(*canvas, c.label, {});
        r->AnchorMin = c.anchorMin;
        r->AnchorMax = c.anchorMax;
        r->Pivot = c.pivot;
        r->AnchoredPosition = c.anchoredPosition;
        r->SizeDelta = c.sizeDelta;
        ExpectRect(r->GetRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
        // The local rectangle is measured from the pivot, so a centred 100 x 50 box starts at
        // (-50, -25).
        Rect local = r->LocalRect();
        EXPECT_NEAR(local.x, -c.pivot.x * c.expected.width, 1e-3f);
        EXPECT_NEAR(local.y, -c.pivot.y * c.expected.height, 1e-3f);
    }
}

TEST_F(RectTransformTest, NestedRectanglesFollowTheirParentWhenItChanges) {
    Engine::Canvas* canvas = MakeCanvas();
    auto* parent = MakeRect(*canvas, "Parent", {100, 100, 400, 200});
    auto* child = MakeRect(*parent, "Child", {});
    child->AnchorMin = {0.5f, 0};
    child->AnchorMax = {1, 1};
    child->SizeDelta = {0, 0};
    auto* corner = MakeRect(*child, "Corner", {});
    corner->AnchorMin = corner->AnchorMax = {1, 1};
    corner->Pivot = {1, 1};
    corner->SizeDelta = {20, 10};

    // The child takes the right half of the parent, x 300 to 500. The corner ends at the child's
    // top right point (500, 300), so it starts at (500 - 20, 300 - 10).
    ExpectRect(child->GetRect(), 300, 100, 200, 200);
    ExpectRect(corner->GetRect(), 480, 290, 20, 10);

    parent->SizeDelta = {600, 300};
    parent->AnchoredPosition = {0, 0};
    // Only the parent was changed, so no earlier result for the child or grandchild may be reused.
    // The parent now spans 600 x 300 from the origin, which puts the corner at 600 - 20 = 580.
    ExpectRect(child->GetRect(), 300, 0, 300, 300);
    ExpectRect(corner->GetRect(), 580, 290, 20, 10);
}

TEST_F(RectTransformTest, ObjectsWithoutARectangleAreSkippedByTheLayout) {
    Engine::Canvas* canvas = MakeCanvas();
    auto* parent = MakeRect(*canvas, "Parent", {100, 100, 400, 200});
    // This object has no RectTransform, so the leaf's anchors resolve against the nearest
    // rectangle above it, which is Parent's.
    Engine::GameObject* plain = Create("Plain");
    plain->SetParent(&parent->gameObject(), false);
    Engine::GameObject* leaf = Create("Leaf");
    leaf->SetParent(plain, false);
    auto* r = leaf->AddComponent<Engine::RectTransform>();
    r->AnchorMin = {0, 0};
    r->AnchorMax = {1, 1};
    r->SizeDelta = {0, 0};
    ExpectRect(r->GetRect(), 100, 100, 400, 200);
}

TEST_F(RectTransformTest, ACanvasNeedsNoRectangleAndANestedCanvasIsLaidOutAsAWidget) {
    Engine::GameObject* root = Create("Bare");
    auto* outer = root->AddComponent<Engine::Canvas>();
    outer->ReferenceResolution = {640, 360};
    auto* full = MakeRect(*outer, "Full", {});
    full->AnchorMin = {0, 0};
    full->AnchorMax = {1, 1};
    full->SizeDelta = {0, 0};
    ExpectRect(full->GetRect(), 0, 0, 640, 360);

    auto* panel = MakeRect(*outer, "Panel", {100, 50, 200, 100});
    auto* nested = panel->gameObject().AddComponent<Engine::Canvas>();
    nested->ReferenceResolution = {100, 100};  // only the root canvas's settings count
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_EQ(&nested->RootCanvas(), outer);
    EXPECT_FLOAT_EQ(nested->Scale(), 2);
    ExpectRect(panel->GetRect(), 100, 50, 200, 100);
    // Pixel (250, 150) is (125, 75) in canvas units at scale 2, inside x 100 to 300 and y 50 to
    // 150.
    EXPECT_TRUE(panel->ContainsScreenPoint({250, 150}));
}

TEST_F(RectTransformTest, CanvasScaleMatchesHeightOrWidth) {
    Engine::Canvas* canvas = MakeCanvas();
    auto* full = MakeRect(*canvas, "Full", {});
    full->AnchorMin = {0, 0};
    full->AnchorMax = {1, 1};
    full->SizeDelta = {0, 0};

    // The height is matched at first: 1440 / 720 = 2, so the canvas is 1000 / 2 = 500 units wide,
    // not the reference 1280.
    runtime().GetInput().SetScreenSize({1000, 1440});
    EXPECT_FLOAT_EQ(canvas->Scale(), 2.0f);
    ExpectRect(full->GetRect(), 0, 0, 500, 720);

    canvas->MatchWidthOrHeight = 0;
    EXPECT_NEAR(canvas->Scale(), 1000.0f / 1280.0f, 1e-5f);

    canvas->ScaleMode = Engine::CanvasScaleMode::ConstantPixelSize;
    canvas->ScaleFactor = 4;
    EXPECT_FLOAT_EQ(canvas->Scale(), 4.0f);
    ExpectRect(full->GetRect(), 0, 0, 250, 360);
}

TEST_F(RectTransformTest, ShrinkFitsTheWholeReferenceAreaOnEveryShapeAndExpandFillsTheScreen) {
    Engine::Canvas* canvas = MakeCanvas();  // reference 1280 x 720
    // Shrink takes the smaller of the two screen to reference ratios and Expand the larger. At
    // 1024 x 768 they are 0.8 and 1.067; with 0.8 the canvas measures 1280 x 960, so neither side
    // falls below the reference.
    struct Case {
        Engine::Vector2 screen;
        float shrink, expand;
    };
    const Case cases[] = {{{1280, 720}, 1, 1},
                          {{720, 1560}, 720.0f / 1280.0f, 1560.0f / 720.0f},  // a phone held upright
                          {{1024, 768}, 0.8f, 768.0f / 720.0f},
                          {{2560, 720}, 1, 2}};
    for (const Case& c : cases) {
        runtime().GetInput().SetScreenSize(c.screen);
        canvas->ScreenMatchMode = Engine::CanvasScreenMatchMode::Shrink;
        EXPECT_NEAR(canvas->Scale(), c.shrink, 1e-5f) << c.screen.x << "x" << c.screen.y;
        const Engine::Vector2 size = canvas->CanvasSize();
        EXPECT_GE(size.x, 1280 - 1e-2f);
        EXPECT_GE(size.y, 720 - 1e-2f);
        canvas->ScreenMatchMode = Engine::CanvasScreenMatchMode::Expand;
        EXPECT_NEAR(canvas->Scale(), c.expand, 1e-5f) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(RectTransformTest, ScreenCornersAndPointsUseTheCanvasScale) {
    runtime().GetInput().SetScreenSize({2560, 1440});
    Engine::Canvas* canvas = MakeCanvas();
    auto* r = MakeRect(*canvas, "Box", {600, 355, 100, 50});
    Vector3 corners[4];
    r->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 1200, 1e-3f);
    EXPECT_NEAR(corners[0].y, 710, 1e-3f);
    EXPECT_NEAR(corners[2].x, 1400, 1e-3f);
    EXPECT_NEAR(corners[2].y, 810, 1e-3f);
    EXPECT_TRUE(r->ContainsScreenPoint({1300, 760}));
    EXPECT_FALSE(r->ContainsScreenPoint({700, 380}));  // inside in canvas units, not in pixels
}

TEST_F(RectTransformTest, TransformScaleAndRotationActAboutThePivot) {
    Engine::Canvas* canvas = MakeCanvas();
    auto* r = MakeRect(*canvas, "Box", {});
    r->AnchorMin = r->AnchorMax = {0.5f, 0.5f};
    r->Pivot = {0.5f, 0.5f};
    r->SizeDelta = {200, 100};
    auto* child = MakeRect(*r, "Child", {0, 0, 20, 20});

    r->transform().SetLocalScale({0.5f, 0.5f, 1});
    // Unscaled, the box covers x 540 to 740 and y 310 to 410 around its pivot (640, 360). Halved,
    // it covers 590 to 690 and 335 to 385, so (560, 340) falls outside although it was inside
    // before.
    ExpectRect(r->GetRect(), 590, 335, 100, 50);
    ExpectRect(child->GetRect(), 590, 335, 10, 10);
    EXPECT_TRUE(r->ContainsScreenPoint({595, 340}));
    EXPECT_FALSE(r->ContainsScreenPoint({560, 340}));

    r->transform().SetLocalScale({1, 1, 1});
    r->transform().SetLocalRotation(Engine::Rotation::Euler(0, 0, 90));
    // A quarter turn makes the 200 x 100 box 100 wide and 200 high, so (730, 360), inside before
    // the turn, now misses.
    ExpectRect(r->GetRect(), 590, 260, 100, 200);
    EXPECT_TRUE(r->ContainsScreenPoint({640, 450}));
    EXPECT_FALSE(r->ContainsScreenPoint({730, 360}));

    // A popup scaled to nothing is hit nowhere (and computes no garbage).
    r->transform().SetLocalRotation(Engine::QuatIdentity());
    r->transform().SetLocalScale({0, 0, 1});
    // The tested point is the pivot itself, the one place a box of zero size still occupies.
    EXPECT_FALSE(r->ContainsScreenPoint({640, 360}));
}

TEST_F(RectTransformTest, WorldSpaceCanvasIsPlacedByItsTransform) {
    Engine::Canvas* canvas = MakeCanvas("World");
    canvas->RenderMode = Engine::CanvasRenderMode::WorldSpace;
    auto* root = canvas->GetComponent<Engine::RectTransform>();
    root->SizeDelta = {2, 1};
    canvas->transform().SetPosition({10, 0, 5});
    auto* badge = MakeRect(*root, "Badge", {});
    badge->AnchorMin = badge->AnchorMax = {1, 1};
    badge->Pivot = {1, 1};
    badge->SizeDelta = {0.5f, 0.25f};

    Vector3 corners[4];
    root->GetWorldCorners(corners);
    // The 2 x 1 canvas is centred on its transform and one canvas unit is one world unit, so the
    // left edge is 10 - 1 = 9 whatever the screen size.
    EXPECT_NEAR(corners[0].x, 9, 1e-4f);
    EXPECT_NEAR(corners[0].y, -0.5f, 1e-4f);
    EXPECT_NEAR(corners[0].z, 5, 1e-4f);
    badge->GetWorldCorners(corners);
    EXPECT_NEAR(corners[2].x, 11, 1e-4f);
    EXPECT_NEAR(corners[2].y, 0.5f, 1e-4f);
    EXPECT_NEAR(corners[0].x, 10.5f, 1e-4f);
    EXPECT_FALSE(badge->ContainsScreenPoint({640, 360}));
}

}  // namespace
}  // namespace EngineTests
