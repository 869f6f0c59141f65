/*
 * Builds the colour palette by copying a template button once per entry of Colors, then keeps the
 * button scales in step with the paint colour held by UserArt. A click only passes its colour to
 * UserArt; the highlight follows when Refresh reads that colour back, from Show or from Update
 * while painting. UserArt is thus the single owner of the selection, and this class stores no
 * selected index.
 */
#include "ui/UIUserArt.h"

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "presentation/UserArt.h"
#include "ui/UIReactiveButton.h"

namespace Classes::Impl::UI {

using Presentation::UserArt;

namespace {

/// Colours equal to the paint colour as the palette compares them.
bool SameColor(Engine::Color a, Engine::Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // Compares the squared distance over all four channels, so the tolerance is about 0.00001. A
    // step of 1/255 in one channel gives about 0.000015 squared, far above the limit, and counts
    // as a different colour.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace

void UIUserArt::Visit(Engine::FieldVisitor& v) {
    v("Colors", Colors);
    v("ColorButtonTemplate", ColorButtonTemplate);
    v("DefaultColorScale", DefaultColorScale);
    v("SelectedColorScale", SelectedColorScale);
    v("ButtonSpacing", ButtonSpacing);
    v("Columns", Columns);
}

bool UIUserArt::InvokeMethod(std::string_view method) {
    if (method == "OnShowClick") OnShowClick();
    else if (method == "OnHideClick") OnHideClick();
    else return false;
    return true;
}

void UIUserArt::Awake() { CreateColorButtons(); }

void UIUserArt::CreateColorButtons() {
    Engine::GameObject* prototype = ColorButtonTemplate.Get();
    if (!prototype) return;
    Engine::Transform* parent = prototype->transform().parent();
    const Engine::Ref<UIUserArt> self(this);
    // Guards the modulo and division below against a Columns of zero or less.
    const int columns = std::max(Columns, 1);
    for (size_t i = 0; i < Colors.size(); ++i) {
        const Engine::Color color = Colors[i];
        Engine::GameObject* copy = Engine::Instantiate(*prototype, parent);
        copy->SetActive(true);
        // Offsets add to the template's own position. With Columns 3 and ButtonSpacing (80, -80),
        // index 4 is column 1 of row 1 and moves by (80, -80).
        if (auto* rect = copy->GetComponent<Engine::RectTransform>())
            rect->AnchoredPosition += Engine::Vector2(ButtonSpacing.x * float(int(i) % columns),
                                                      ButtonSpacing.y * float(int(i) / columns));
        auto* image = copy->GetComponent<Engine::Image>();
        if (image) image->Color = color;
        if (auto* button = copy->GetComponent<Engine::Button>())
            button->OnClick.Add(this, [self, color] {
                if (UIUserArt* palette = self.Get()) palette->OnColorClick(color);
            });
        // Added even when the copy has no image, so indices stay equal to those in Colors; readers
        // must therefore check for null.
        colorButtons.emplace_back(image);
    }
    // Hidden only after copying; each copy is activated explicitly, so the template may also start
    // inactive.
    prototype->SetActive(false);
}

void UIUserArt::OnColorClick(Engine::Color color) {
    UserArt::Instance()->SetPaintColor(color);
    UIReactiveButton::PlayDefaultClickFeedbacks();
}

void UIUserArt::Show() {
    UserArt* art = UserArt::Instance();
    art->ShowScene();
    // Each opening starts with the first palette colour, whatever was selected before.
    if (!colorButtons.empty() && colorButtons.front()) art->SetPaintColor(colorButtons.front()->Color);
    Refresh();
}

void UIUserArt::Hide() { UserArt::Instance()->HideScene(); }

void UIUserArt::Update() {
    if (UserArt::IsPainting()) Refresh();
}

void UIUserArt::Refresh() {
    const Engine::Color paint = UserArt::Instance()->PaintColor();
    for (const auto& ref : colorButtons) {
        Engine::Image* button = ref.Get();
        if (!button) continue;
        // Two entries with the same colour are both enlarged, since the match is by colour and not
        // by button.
        const float scale = SameColor(button->Color, paint) ? SelectedColorScale : DefaultColorScale;
        button->transform().SetLocalScale({scale, scale, scale});
    }
}

}  // namespace Classes::Impl::UI
