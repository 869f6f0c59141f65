// The paint scene's palette: buttons made from the template in palette order, the paint colour's
// button picked out by an exact colour match, the brush taking a clicked colour.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PaintableTexture.h"
#include "engine/ui/RectTransform.h"
#include "presentation/UserArt.h"
#include "support/RuntimeFixture.h"
#include "ui/UIUserArt.h"

namespace {

using namespace Classes::Impl;
using Engine::Color;

// Builds a five-colour palette from one template button and checks its layout, its highlight and
// its link to the brush. The constructor sets up the art component with its paint scene, surface
// and brush image, then wakes the palette UI, which has made its buttons by the time a test
// starts. Clicks go through the real button component and change the paint colour held by the art
// component. The highlight is then read back from the scale of the buttons.
class UIUserArtTest : public Railshot::Testing::RuntimeFixture {
protected:
    UIUserArtTest() {
        paintScene = Create("PaintScene");
        paintScene->SetActive(false);
        art = Create("UserArt")->AddComponent<Presentation::UserArt>();
        art->PaintScene = paintScene;
        art->Texture = Create("Surface")->AddComponent<Engine::PaintableTexture>();
        art->PaintSphere = Create("Brush")->AddComponent<Engine::Image>();

        Engine::GameObject* palette = Create("Palette");
        palette->transform().SetParent(&paintScene->transform());
        Engine::GameObject* prototype = Create("Color");
        prototype->transform().SetParent(&palette->transform());
        prototype->AddComponent<Engine::RectTransform>()->AnchoredPosition = {100, 200};
        prototype->AddComponent<Engine::Image>();
        prototype->AddComponent<Engine::Button>();
        template_ = prototype;

        Engine::GameObject* ui = Create("UIUserArt");
        // The object is off while its fields are filled in. The first test reads the finished
        // buttons without a step or a call to Show, so they are built when the object is switched
        // on.
        ui->SetActive(false);
        palette_ = ui->AddComponent<UI::UIUserArt>();
        palette_->Colors = colors;
        palette_->ColorButtonTemplate = prototype;
        palette_->SelectedColorScale = 1.5f;
        // Button i goes to column i % 2 and row i / 2. Index 3 is therefore at (100 + 80, 200 -
        // 80) = (180, 120).
        palette_->Columns = 2;
        palette_->ButtonSpacing = {80, -80};
        ui->SetActive(true);
    }

    /// The index of the one button at the selected scale, or -1 (also when several are).
    int SelectedButton() const {
        int selected = -1;
        for (size_t i = 0; i < palette_->ColorButtons().size(); ++i) {
            // The exact comparison works because 1.5 has an exact float value and is the very
            // number given as the selected scale.
            if (palette_->ColorButtons()[i]->transform().localScale().x != 1.5f) continue;
            // A second match gives up at once, so two highlighted buttons cannot pass for one.
            if (selected >= 0) return -1;
            selected = int(i);
        }
        return selected;
    }

    // Member initialisers run before the constructor body, so the constructor can already copy
    // this list into the palette.
    const std::vector<Color> colors{{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    Engine::GameObject* paintScene = nullptr;
    Engine::GameObject* template_ = nullptr;
    Presentation::UserArt* art = nullptr;
    UI::UIUserArt* palette_ = nullptr;
};

TEST_F(UIUserArtTest, ThePaletteIsMadeFromTheTemplateInOrderAndLaidOutInRows) {
    ASSERT_EQ(palette_->ColorButtons().size(), colors.size());
    EXPECT_FALSE(template_->activeSelf());
    // Five colours in two columns leave the last row with one button, two rows down at 200 - 160 =
    // 40.
    const Engine::Vector2 places[] = {{100, 200}, {180, 200}, {100, 120}, {180, 120}, {100, 40}};
    for (size_t i = 0; i < colors.size(); ++i) {
        Engine::Image* button = palette_->ColorButtons()[i].Get();
        EXPECT_EQ(button->Color, colors[i]) << i;
        EXPECT_EQ(button->transform().parent(), template_->transform().parent()) << i;
        EXPECT_EQ(button->GetComponent<Engine::RectTransform>()->AnchoredPosition, places[i]) << i;
        EXPECT_TRUE(button->gameObject().activeSelf()) << i;
    }
}

TEST_F(UIUserArtTest, TheButtonOfThePaintColourStandsOutAndAClickedColourBecomesTheBrush) {
    palette_->Show();
    EXPECT_TRUE(Presentation::UserArt::IsPainting());
    // Nothing has been clicked yet, so Show itself leaves the first palette colour as the paint
    // colour.
    EXPECT_EQ(art->PaintColor(), colors[0]);
    EXPECT_EQ(SelectedButton(), 0) << "the first colour after Show";

    palette_->ColorButtons()[3]->GetComponent<Engine::Button>()->Click();
    // The highlight is read one step after the colour changes, here and below, so it may follow on
    // the next frame.
    Step();
    EXPECT_EQ(art->PaintColor(), colors[3]);
    EXPECT_EQ(art->PaintSphere->Color, colors[3]);
    EXPECT_EQ(SelectedButton(), 3);

    // The colour is set past the palette and differs from blue by 0.001. A nearest-colour search
    // would still highlight button 3, while an exact match highlights none.
    art->SetPaintColor({0, 0, 0.999f, 1});  // near, not equal
    Step();
    EXPECT_EQ(SelectedButton(), -1);

    palette_->OnHideClick();
    EXPECT_FALSE(Presentation::UserArt::IsPainting());
}

}  // namespace
