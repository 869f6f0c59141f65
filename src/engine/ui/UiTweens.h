#pragma once
// Tween shortcuts for widgets on the current runtime's tween manager. Each tween starts from
// the value it finds when its delay ends, targets the widget (TweenManager::Kill(&widget) stops
// it) and does nothing once the widget is destroyed. Options chain on the returned handle.
#include "engine/tween/TweenHandle.h"

namespace Engine {

class CanvasGroup;
class Graphic;
class RectTransform;

/// The group's Alpha to `end`.
TweenHandle TweenAlpha(CanvasGroup& group, float end, float duration);
/// The alpha of an image's, text's or raw image's Color to `end`.
TweenHandle TweenColorAlpha(Graphic& graphic, float end, float duration);
/// SizeDelta.y to `end` (the height of a rectangle between point anchors).
TweenHandle TweenSizeDeltaY(RectTransform& rect, float end, float duration);

}  // namespace Engine
