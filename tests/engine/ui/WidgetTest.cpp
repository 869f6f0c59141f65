/*
 * Checks widget values against what the widgets show: a slider's value and the rect of its fill, a
 * label's upper-casing around rich text tags, and the clamping of an image's fill. The tests set
 * public fields or call setters, then read the derived result directly, without stepping frames.
 */
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "UiFixture.h"

namespace EngineTests {
namespace {

class WidgetTest : public UiFixture {};

TEST_F(WidgetTest, SliderClampsItsValueAndStretchesItsFill) {
    Engine::Canvas* canvas = MakeCanvas();
    auto* bar = MakeRect(*canvas, "Bar", {100, 100, 400, 20});
    auto* slider = bar->gameObject().AddComponent<Engine::Slider>();
    auto* fill = MakeRect(*bar, "Fill", {});
    fill->AnchorMin = {0, 0};
    fill->AnchorMax = {1, 1};
    fill->SizeDelta = {0, 0};
    slider->FillRect = fill;
    std::vector<float> changes;
    slider->OnValueChanged.Add(this, [&](float v) { changes.push_back(v); });

    slider->SetValue(0.25f);
    // A quarter of the bar's 400 is 100 wide, starting at the bar's left edge, x 100.
    ExpectRect(fill->GetRect(), 100, 100, 100, 20);
    slider->SetValue(7);
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    ExpectRect(fill->GetRect(), 100, 100, 400, 20);
    slider->SetValue(1);  // unchanged: no event
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1}));

    slider->MinValue = 10;
    slider->MaxValue = 20;
    // The middle of 10 to 20: 10 + 0.5 * 10 = 15.
    slider->SetNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 15);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.5f);

    slider->Direction = Engine::SliderDirection::RightToLeft;
    slider->SetValue(12);
    // 12 is (12 - 10) / 10 = 0.2 of the range, so the fill is 80 wide and ends at the bar's right
    // edge: 500 - 80 = 420.
    ExpectRect(fill->GetRect(), 420, 100, 80, 20);

    slider->MaxValue = 10;  // an empty range
    // With both ends at 10 the share of the range would be 0 / 0; it has to come out as 0, not
    // NaN.
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0);
}

TEST_F(WidgetTest, UpperCaseTextKeepsItsRichTextTags) {
    struct Case {
        const char* content;
        bool upper;
        const char* shown;
    };
    // Tags pass through unchanged while the text between them is raised. The lone "<" in "a < b"
    // opens no tag, so the text after it is raised too.
    const Case cases[] = {
        {"Level 3", false, "Level 3"},
        {"Level 3", true, "LEVEL 3"},
        {"<size=40>x</size> coins", true, "<size=40>X</size> COINS"},
        {"a < b", true, "A < B"},
        {"", true, ""},
    };
    Engine::Canvas* canvas = MakeCanvas();
    auto* text = MakeRect(*canvas, "Label", {})->gameObject().AddComponent<Engine::Text>();
    for (const Case& c : cases) {
        text->Content = c.content;
        text->UpperCase = c.upper;
        EXPECT_EQ(text->DisplayedText(), c.shown) << c.content;
    }
}

TEST_F(WidgetTest, ImageFillIsClampedWhenSetOrDrawn) {
    Engine::Canvas* canvas = MakeCanvas();
    Engine::Image* image = MakeImage(*canvas, "Image", {0, 0, 10, 10});
    // The setter clamps what it stores, but FillAmount is a public field that can be written
    // directly, so DrawnFill has to clamp again.
    image->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image->FillAmount, 1);
    image->FillAmount = -2;
    EXPECT_FLOAT_EQ(image->DrawnFill(), 0);
}

}  // namespace
}  // namespace EngineTests
