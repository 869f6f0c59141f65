/*
 * Visits the sprite and fill fields after those Graphic visits for every widget.
 */
#include "engine/ui/Image.h"

namespace Engine {

void Image::Visit(FieldVisitor& v) {
    Graphic::Visit(v);
    v("Sprite", Sprite);
    v("FillAmount", FillAmount);
    v("FillMethod", FillMethod);
    v("FillOrigin", FillOrigin);
    v("FillClockwise", FillClockwise);
}

}  // namespace Engine
