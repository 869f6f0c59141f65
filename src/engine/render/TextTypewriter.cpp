/*
 * Counts time while typing and turns it into a number of characters to show.
 */
#include "engine/render/TextTypewriter.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/render/RichText.h"
#include "engine/ui/Text.h"

namespace Engine {

void TextTypewriter::OnEnable() {
    if (PlayOnEnable) Play();
}

void TextTypewriter::Play() {
    elapsed = 0;
    typing = true;
}

void TextTypewriter::Skip() {
    if (!typing) return;
    // Cleared before the event, so a handler may call Play again without its new run being stopped
    // here.
    typing = false;
    OnComplete.Raise();
}

// Size and colour do not matter for counting. Without a Text the length is 0, and typing completes
// on the next Update.
size_t TextTypewriter::TextLength() const {
    const Text* text = GetComponent<Text>();
    return text ? RichText::Length(RichText::Parse(text->DisplayedText(), 1, Color::White())) : 0;
}

size_t TextTypewriter::VisibleCharacters() const {
    // When not typing, the limit is too large to cut anything.
    if (!typing) return SIZE_MAX;
    // At 30 characters a second, 0.5 s shows 15; a negative rate shows none.
    return size_t(std::max(0.0f, elapsed * CharactersPerSecond));
}

void TextTypewriter::Update() {
    if (!typing) return;
    elapsed += Time::unscaledDeltaTime();
    if (VisibleCharacters() >= TextLength()) Skip();
}

}  // namespace Engine
