#pragma once
// A text label. Content keeps the authored string with its rich-text tags (such as <size=N>),
// which the renderer interprets; DisplayedText applies the upper-case flag to the text between
// the tags only.
#include <string>

#include "engine/ui/Graphic.h"

namespace Engine {

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                           LowerLeft, LowerCenter, LowerRight };

}  // namespace Engine

RAILSHOT_ENUM_NAMES(Engine::TextAlignment, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");

namespace Engine {

class Text final : public Graphic {
    RAILSHOT_TYPE(Text, "Engine.Text")

public:
    std::string Content;
    /// Font asset name; empty uses the default font.
    std::string Font;
    int FontSize = 14;
    TextAlignment Alignment = TextAlignment::UpperLeft;
    bool UpperCase = false;

    void Visit(FieldVisitor& v) override;

    std::string DisplayedText() const;
};

}  // namespace Engine
