/*
 * Copies an answer into the button's views and hands clicks, which can arrive by name through
 * InvokeMethod, to the UIRecordQuestion singleton.
 */
#include "ui/UIRecordAnswer.h"

#include <algorithm>
#include <cctype>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIRecordQuestion.h"

namespace Classes::Impl::UI {

namespace {

// True for an empty string as well, since all_of holds on an empty range. The unsigned char
// parameter matters: isspace is undefined for the negative char values that UTF-8 text can
// produce.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

void UIRecordAnswer::Visit(Engine::FieldVisitor& v) {
    v("Icon", Icon);
    v("Text", Text);
    v("Outline", Outline);
}

bool UIRecordAnswer::InvokeMethod(std::string_view method) {
    if (method != "OnClick") return false;
    OnClick();
    return true;
}

void UIRecordAnswer::Setup(const Gameplay::RecordAnswer& shown) {
    answer = shown;
    if (Engine::Image* icon = Icon.Get()) {
        icon->Sprite = answer.Icon;
        icon->gameObject().SetActive(!answer.Icon.empty());
    }
    if (Engine::Text* label = Text.Get()) {
        label->Content = answer.Text;
        label->Color = answer.Color;
        label->gameObject().SetActive(!IsBlank(answer.Text));
    }
    if (Engine::Image* outline = Outline.Get()) outline->Color = answer.Color;
}

// Precondition: the question screen exists whenever an answer button can be clicked.
void UIRecordAnswer::OnClick() { UIRecordQuestion::Instance()->OnAnswerClick(*this); }

}  // namespace Classes::Impl::UI
