/*
 * Enters the widget component types in the type registry, one call for each type, with the type
 * information taken from the class itself.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Blinking.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PaintableTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VectorShape.h"

namespace Engine {

// A new widget component needs both its include above and a line here. PathSegment has no entry
// because it is a plain struct that is visited as part of VectorShape's Outline.
void RegisterUiTypes() {
    TypeRegistry::Register(TypeInfoOf<Canvas>());
    TypeRegistry::Register(TypeInfoOf<RectTransform>());
    TypeRegistry::Register(TypeInfoOf<CanvasGroup>());
    TypeRegistry::Register(TypeInfoOf<Image>());
    TypeRegistry::Register(TypeInfoOf<RawImage>());
    TypeRegistry::Register(TypeInfoOf<PaintableTexture>());
    TypeRegistry::Register(TypeInfoOf<Text>());
    TypeRegistry::Register(TypeInfoOf<Button>());
    TypeRegistry::Register(TypeInfoOf<Slider>());
    TypeRegistry::Register(TypeInfoOf<ScrollRect>());
    TypeRegistry::Register(TypeInfoOf<Blinking>());
    TypeRegistry::Register(TypeInfoOf<VectorShape>());
}

}  // namespace Engine
