#pragma once
// Turns the widgets of canvases into UI triangles: images (sprite or colour, with horizontal,
// vertical and radial fill), raw images (files or render textures, with their UV rectangle)
// and text (rich text, upper-casing, typing-out), with the group alpha, in hierarchy order,
// clipped to scroll-view viewports on screen. Screen-space canvases come out in screen pixels,
// world-space canvases in world units.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/UIDrawList.h"

namespace Engine {

class Canvas;
class GameObject;
class Font;

class UIPainter {
public:
    struct Textures {
        /// GL texture of a sprite or raw-image file (or a render texture's name); 0 when it cannot
        /// be loaded (then the widget is drawn magenta).
        std::function<uint32_t(const std::string& name)> image;
        std::function<uint32_t(const Font& font)> font;
        uint32_t white = 0;
    };
    explicit UIPainter(Textures textures) : textures(std::move(textures)) {}

    /// Every enabled root canvas of the loaded scenes (one walk over all their objects).
    static std::vector<Canvas*> RootCanvases();
    /// Of `canvases`, the screen-space ones by sort order.
    static std::vector<Canvas*> ScreenCanvases(const std::vector<Canvas*>& canvases);
    /// Of `canvases`, the world-space ones on one of `layerMask`'s layers.
    static std::vector<Canvas*> WorldCanvases(const std::vector<Canvas*>& canvases, int layerMask);

    void Paint(Canvas& canvas, UIDrawList& out);

private:
    void PaintObject(GameObject& object, bool screenSpace, std::optional<Rect> clip, UIDrawList& out);
    Textures textures;
};

}  // namespace Engine
