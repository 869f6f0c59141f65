/*
 * Holds what drawn widgets share, including the product of their own alpha and their groups'
 * alpha.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// Pure virtual, yet derived destructors call it, so it needs a body.
Graphic::~Graphic() = default;

void Graphic::Visit(FieldVisitor& v) {
    Component::Visit(v);
    v("Color", Color);
    v("RaycastTarget", RaycastTarget);
}

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

float Graphic::EffectiveAlpha() const { return Color.a * CanvasGroup::AlphaAt(gameObject()); }

}  // namespace Engine
