#pragma once
// Types a label out: shows its first characters, more each second on unscaled time (tags
// do not count as characters), until the whole text shows; then OnComplete is raised once.
#include "engine/Component.h"
#include "engine/Event.h"

namespace Engine {

class TextTypewriter final : public Component {
    RAILSHOT_TYPE(TextTypewriter, "Engine.TextTypewriter")

public:
    float CharactersPerSecond = 30;
    bool PlayOnEnable = true;

    void Visit(FieldVisitor& v) override {
        v("CharactersPerSecond", CharactersPerSecond);
        v("PlayOnEnable", PlayOnEnable);
    }

    /// Starts from no characters.
    void Play();
    /// Shows everything at once.
    void Skip();
    bool IsTyping() const { return typing; }
    /// Characters shown now.
    size_t VisibleCharacters() const;

    Event<> OnComplete;

    void OnEnable() override;
    void Update() override;

private:
    size_t TextLength() const;
    float elapsed = 0;
    bool typing = false;
};

}  // namespace Engine
