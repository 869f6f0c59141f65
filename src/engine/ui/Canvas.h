#pragma once
// The root of a widget tree. Screen-space canvases cover the screen and are laid out in canvas
// units: screen pixels divided by Scale(). With ScaleWithScreenSize the scale blends the width
// and height ratios to the reference resolution (in log space); MatchWidthOrHeight 1, the
// default, matches the height: scale = screen height / reference height. ScreenMatchMode Shrink
// instead fits the whole reference area on the screen (the smaller ratio), Expand fills the
// screen with it (the larger ratio). World-space canvases
// take their size from their own RectTransform and are placed by their Transform.
// A canvas inside another canvas is laid out like any widget of the outer one and draws in the
// outer one's order; only the root canvas's settings count.
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class CanvasScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

}  // namespace Engine

RAILSHOT_ENUM_NAMES(Engine::CanvasRenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace");
RAILSHOT_ENUM_NAMES(Engine::CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");
RAILSHOT_ENUM_NAMES(Engine::CanvasScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink");

namespace Engine {

class Canvas final : public Component {
    RAILSHOT_TYPE(Canvas, "Engine.Canvas")

public:
    CanvasRenderMode RenderMode = CanvasRenderMode::ScreenSpaceOverlay;
    CanvasScaleMode ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 ReferenceResolution{1280, 720};
    CanvasScreenMatchMode ScreenMatchMode = CanvasScreenMatchMode::MatchWidthOrHeight;
    /// 0 matches the width, 1 the height, values between blend them.
    float MatchWidthOrHeight = 1;
    /// Screen pixels per canvas unit with ConstantPixelSize.
    float ScaleFactor = 1;
    /// Higher draws on top and is hit first.
    int SortOrder = 0;

    void Visit(FieldVisitor& v) override;
    /// Makes sure the event system runs once a canvas is in a scene.
    void Awake() override;

    /// Camera-space canvases are laid out like overlays (they cover the screen).
    bool IsScreenSpace() const { return RenderMode != CanvasRenderMode::WorldSpace; }
    bool IsRootCanvas() const;
    /// The topmost canvas at or above this one.
    const Canvas& RootCanvas() const;
    /// Screen pixels per canvas unit; 1 for world-space canvases.
    float Scale() const;
    /// The size of a screen-space canvas in canvas units.
    Vector2 CanvasSize() const;

    /// The topmost canvas on `object` or above it, or null.
    static Canvas* RootCanvasOf(const GameObject& object);
    /// The current runtime's screen size (1280 x 720 without a runtime).
    static Vector2 ScreenSize();
};

}  // namespace Engine
