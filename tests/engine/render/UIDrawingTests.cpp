/*
 * Draws UI widgets through the real renderer and checks the pixels that come back, then tests text
 * parsing and layout without drawing anything. The drawing tests share one canvas whose units are
 * pixels, with y growing upward from the bottom-left corner, so a widget's position and size tell
 * directly which pixels to probe. Widgets are placed first, a frame is drawn, and single pixels or
 * counts of bright ones are compared. The later tests call the parser and the font directly and
 * look at runs and glyph boxes.
 */
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RichText.h"
#include "engine/render/TextTypewriter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VectorShape.h"

namespace Railshot::Testing {
namespace {

using Engine::Color;
using Engine::Vector3;

class UIDrawingTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Without a window there is nothing to draw on, so canvas stays null.
        if (!window) return;
        canvas = Create("Canvas")->AddComponent<Engine::Canvas>();
        canvas->ScaleMode = Engine::CanvasScaleMode::ConstantPixelSize;
    }
    /// A widget with its bottom-left corner at (x, y) pixels.
    template <typename T>
    T* Widget(Engine::GameObject& parent, float x, float y, float w, float h) {
        auto* go = Create("Widget");
        go->SetParent(&parent, false);
        auto* rect = go->AddComponent<Engine::RectTransform>();
        // With both anchors and the pivot at the parent's bottom-left corner, AnchoredPosition is
        // the offset of the widget's own corner, and SizeDelta is its full size because the
        // anchors span no distance.
        rect->AnchorMin = rect->AnchorMax = rect->Pivot = {0, 0};
        rect->AnchoredPosition = {x, y};
        rect->SizeDelta = {w, h};
        return go->AddComponent<T>();
    }
    Engine::Canvas* canvas = nullptr;
};

TEST_F(UIDrawingTest, ImagesDrawOverTheSceneWithFillAndGroupAlpha) {
    camera->BackgroundColor = Color(0, 0, 0, 1);
    auto* full = Widget<Engine::Image>(canvas->gameObject(), 10, 10, 40, 40);
    full->Color = Color(1, 0, 0, 1);
    auto* half = Widget<Engine::Image>(canvas->gameObject(), 60, 10, 40, 40);
    half->Color = Color(0, 1, 0, 1);
    // The widget spans x 60 to 100, so the fill ends at 80: the probe at 70 is green and the one
    // at 90 shows the background.
    half->FillAmount = 0.5f;  // left half
    auto* faded = Widget<Engine::Image>(canvas->gameObject(), 110, 10, 40, 40);
    faded->Color = Color(1, 1, 1, 1);
    // The group's alpha scales the white image over black: 0.5 * 255 rounds to the 128 expected
    // below.
    faded->gameObject().AddComponent<Engine::CanvasGroup>()->Alpha = 0.5f;
    auto* radial = Widget<Engine::Image>(canvas->gameObject(), 60, 60, 40, 40);
    radial->Color = Color(0, 0, 1, 1);
    radial->FillMethod = Engine::ImageFillMethod::Radial360;
    radial->FillOrigin = 2;  // from the top, clockwise: a quarter covers the top-right
    radial->FillAmount = 0.25f;
    Engine::PixelImage image = Draw();
    EXPECT_TRUE(Near(Pixel(image, 30, 30), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(image, 70, 30), {0, 255, 0}));
    EXPECT_TRUE(Near(Pixel(image, 90, 30), {0, 0, 0}));
    EXPECT_TRUE(Near(Pixel(image, 130, 30), {128, 128, 128}));
    // The radial image spans 60 to 100 on both axes, with its centre at (80, 80). Of the three
    // probes only (90, 90) lies in the top-right quarter; (70, 90) is top-left and (90, 70)
    // bottom-right.
    EXPECT_TRUE(Near(Pixel(image, 90, 90), {0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(image, 70, 90), {0, 0, 0}));
    EXPECT_TRUE(Near(Pixel(image, 90, 70), {0, 0, 0}));
}

TEST_F(UIDrawingTest, AVectorShapeFillsItsCurvedOutlineAroundThePivot) {
    camera->BackgroundColor = Color(0, 0, 0, 1);
    auto* shape = Widget<Engine::VectorShape>(canvas->gameObject(), 20, 20, 80, 80);
    // Moving the pivot to the middle would shift the widget, so the position becomes (60, 60) and
    // the rectangle still spans 20 to 100. Outline points are measured from that pivot.
    shape->GetRectTransform()->Pivot = {0.5f, 0.5f};
    shape->GetRectTransform()->AnchoredPosition = {60, 60};  // the pivot
    shape->Color = Color(0, 1, 0, 1);
    // A diamond around the pivot whose lower-right side bulges out past 50 px.
    const Engine::Vector2 top{0, 30}, right{30, 0}, bottom{0, -30}, left{-30, 0};
    // Each segment is start, control point, end. A control point midway between the ends, such as
    // (15, 15), gives a straight side. With (90, 0) the curve's middle is 0.25 * 30 + 0.5 * 90 =
    // 52.5 right of the pivot and 7.5 below it, near pixel (112, 52), so the probe at x 100 is
    // inside and the one at 130 is outside.
    shape->Outline = {{top, {15, 15}, right}, {right, {90, 0}, bottom}, {bottom, {-15, -15}, left},
                      {left, {-15, 15}, top}};
    shape->SegmentSteps = 16;
    Engine::PixelImage image = Draw();
    EXPECT_TRUE(Near(Pixel(image, 60, 60), {0, 255, 0})) << "the centre";
    EXPECT_TRUE(Near(Pixel(image, 100, 52), {0, 255, 0})) << "inside the bulge";
    EXPECT_TRUE(Near(Pixel(image, 35, 60), {0, 255, 0})) << "toward the left corner";
    EXPECT_TRUE(Near(Pixel(image, 35, 85), {0, 0, 0})) << "outside the straight upper-left side";
    EXPECT_TRUE(Near(Pixel(image, 130, 52), {0, 0, 0})) << "beyond the bulge";
}

TEST_F(UIDrawingTest, TextDrawsGlyphsOfItsSizeAndTypesOut) {
    auto* text = Widget<Engine::Text>(canvas->gameObject(), 0, 0, Width, Height);
    text->Content = "<size=60>W</size>";
    text->Alignment = Engine::TextAlignment::MiddleCenter;
    // Counts pixels whose red channel is over half, a measure of ink that needs no knowledge of
    // where the glyphs fall.
    auto lit = [](const Engine::PixelImage& img) {
        int count = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) count += img.At(x, y)[0] > 128;
        return count;
    };
    int big = lit(Draw());
    text->Content = "W";
    text->FontSize = 20;
    int small = lit(Draw());
    EXPECT_GT(small, 20);
    EXPECT_GT(big, small * 5);  // three times the size, about nine times the ink
    auto* typing = text->gameObject().AddComponent<Engine::TextTypewriter>();
    typing->CharactersPerSecond = 10;
    text->Content = "WWWW";
    // No time has passed since the typewriter was added, so no letter shows yet.
    EXPECT_EQ(lit(Draw()), 0);
    // 0.25 s at 10 characters per second is 2.5, and only whole letters appear: two.
    StepSeconds(0.25f);
    int two = lit(Draw());
    EXPECT_NEAR(two, small * 2, small * 0.3);
    int completed = 0;
    // Added while two letters are still to come, so the completion is yet to be signalled.
    typing->OnComplete.Add(this, [&] { ++completed; });
    // 0.75 s in total would allow seven letters, past the four there are, so typing ends within
    // this step.
    StepSeconds(0.5f);
    EXPECT_FALSE(typing->IsTyping());
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(lit(Draw()), small * 4, small * 0.5);
}

TEST_F(UIDrawingTest, RawImageShowsARenderTextureAndScrollViewportClips) {
    auto texture = std::make_shared<Engine::RenderTexture>(16, 16);
    Engine::GameObject* go = Create("RT Camera");
    auto* rtCamera = go->AddComponent<Engine::Camera>();
    rtCamera->TargetTexture = texture;
    rtCamera->ClearFlags = Engine::CameraClearFlags::SolidColor;
    rtCamera->BackgroundColor = Color(1, 1, 0, 1);
    // The raw image finds the texture by this name, so it must be set before the name is used
    // below.
    texture->SetName("PreviewRT");
    auto* raw = Widget<Engine::RawImage>(canvas->gameObject(), 0, 0, 40, 40);
    raw->Texture = "";  // plain white first
    raw->Color = Color(0, 1, 1, 1);
    EXPECT_TRUE(Near(Pixel(Draw(), 20, 20), {0, 255, 255}));
    raw->Texture = "PreviewRT";  // the camera's picture, tinted
    raw->Color = Color(1, 1, 1, 1);
    EXPECT_TRUE(Near(Pixel(Draw(), 20, 20), {255, 255, 0}));

    auto* view = Widget<Engine::ScrollRect>(canvas->gameObject(), 80, 0, 40, 40);
    // The content spans x 60 to 160 and the viewport 80 to 120. The probes at 70 and 130 lie on
    // the content, so only clipping can leave them black.
    auto* content = Widget<Engine::Image>(view->gameObject(), -20, 0, 100, 40);  // sticks out both sides
    content->Color = Color(1, 0, 0, 1);
    Engine::PixelImage image = Draw();
    EXPECT_TRUE(Near(Pixel(image, 100, 20), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(image, 70, 20), {0, 0, 0}));
    EXPECT_TRUE(Near(Pixel(image, 130, 20), {0, 0, 0}));
}

TEST_F(UIDrawingTest, WorldSpaceCanvasDrawsInTheSceneBehindNearerSurfaces) {
    // This destroys the fixture's canvas, so canvas must not be used in the rest of this test.
    Engine::DestroyImmediate(&canvas->gameObject());
    auto* world = Create("World Canvas");
    world->transform().SetPosition({0, 0, 10});
    auto* worldCanvas = world->AddComponent<Engine::Canvas>();
    worldCanvas->RenderMode = Engine::CanvasRenderMode::WorldSpace;
    auto* rect = world->AddComponent<Engine::RectTransform>();
    rect->SizeDelta = {4, 4};  // world units
    auto* panel = Widget<Engine::Image>(*world, -2, -2, 4, 4);
    // Anchored to the parent's centre, the offset of -2 and the size of 4 make the panel cover -2
    // to 2 on both axes, which leaves the point at x -3 outside.
    panel->gameObject().GetComponent<Engine::RectTransform>()->AnchorMin = {0.5f, 0.5f};
    panel->gameObject().GetComponent<Engine::RectTransform>()->AnchorMax = {0.5f, 0.5f};
    panel->Color = Color(0, 0, 1, 1);
    AddShape(Engine::PrimitiveType::Cube, {1.5f, 0, 5}, Unlit(Color(1, 0, 0, 1)));
    Engine::PixelImage image = Draw();
    // Probes are projected from world points, so they follow the camera instead of relying on
    // fixed pixels.
    Vector3 centre = camera->WorldToScreenPoint({0, 0, 10});
    Vector3 cube = camera->WorldToScreenPoint({1.5f, 0, 5});
    Vector3 outside = camera->WorldToScreenPoint({-3, 0, 10});
    EXPECT_TRUE(Near(Pixel(image, int(centre.x), int(centre.y)), {0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(image, int(cube.x), int(cube.y)), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(image, int(outside.x), int(outside.y)), {0, 0, 0}));
}

TEST_F(UIDrawingTest, MissingSpriteIsMagentaWithOneError) {
    auto* img = Widget<Engine::Image>(canvas->gameObject(), 0, 0, 40, 40);
    img->Sprite = "Sprites/none.png";
    // Two frames are drawn before the log is counted, so an error repeated every frame would give
    // 2.
    Draw();
    EXPECT_TRUE(Near(Pixel(Draw(), 20, 20), {255, 0, 255}));
    EXPECT_EQ(log().Count(Engine::LogLevel::Error, "none.png"), 1);
}

// ---- text layout without a window ---------------------------------------------------------

TEST(RichTextTest, SizeAndColourTagsMakeRuns) {
    // Closing a tag restores the value around it: "b" is 30 in white, "c" is 30 in red, and "d" is
    // back to 10 in white.
    auto runs = Engine::RichText::Parse("a<size=30>b<color=#ff0000>c</color></size>d<x>", 10, Color::White());
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_EQ(runs[1].size, 30);
    EXPECT_EQ(runs[2].color, Color(1, 0, 0, 1));
    EXPECT_EQ(runs[3].text, "d<x>");  // unknown tags stay as text
    EXPECT_EQ(runs[3].size, 10);
    EXPECT_EQ(Engine::RichText::Strip("<size=5>héllo</size>"), "héllo");
    // The limit counts characters across runs, not bytes: "hé" uses two of the three although é
    // takes two bytes in UTF-8, which leaves one "l" for the second run.
    auto cut = Engine::RichText::Truncate(Engine::RichText::Parse("hé<size=3>llo</size>", 1, Color::White()), 3);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].text, "hé");
    EXPECT_EQ(cut[1].text, "l");
}

TEST(FontTest, LayoutWrapsWordsAndAligns) {
    Engine::Font* font = Engine::Font::Default();
    if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    auto runs = Engine::RichText::Parse("one two three", 20, Color::White());
    float wordWidth = 0;
    for (char c : std::string("three")) wordWidth += font->Advance(uint32_t(c), 20);
    // The box holds "three" with 2 pixels to spare, too narrow for it to share a line with another
    // word.
    auto quads = font->Layout(runs, {0, 0, wordWidth + 2, 200}, 0);
    ASSERT_EQ(quads.size(), 11u);  // spaces draw nothing
    // The first and last glyphs, "o" and "e", both stand on the baseline, so their boxes can be
    // compared to tell the lines apart.
    float firstLineY = quads.front().box.y, lastLineY = quads.back().box.y;
    EXPECT_GT(firstLineY - lastLineY, 30);  // "three" went to a later line
    // Alignment 4 centres both ways, so the glyph lands near (100, 100). The vertical tolerance is
    // wider because an "x" fills only part of its line's height.
    auto centred = font->Layout(Engine::RichText::Parse("x", 20, Color::White()), {0, 0, 200, 200}, 4);
    ASSERT_EQ(centred.size(), 1u);
    EXPECT_NEAR(centred[0].box.Center().x, 100, 3);
    EXPECT_NEAR(centred[0].box.Center().y, 100, 8);
}

TEST(FontTest, BrokenFontFileIsReported) {
    Engine::ScopedLogCapture capture;
    EXPECT_EQ(Engine::Font::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, "/nonexistent/font.ttf"), 1);
    // The byte 0xFF never occurs in valid UTF-8; it becomes U+FFFD and decoding goes on with the
    // next byte. The literal is split because "\xffb" would read the b as another hex digit.
    EXPECT_EQ(Engine::Font::Decode("a\xff" "b"), (std::vector<uint32_t>{'a', 0xFFFD, 'b'}));
}

}  // namespace
}  // namespace Railshot::Testing
