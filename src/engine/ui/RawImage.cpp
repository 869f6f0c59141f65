/*
 * Hands the texture settings to the visitor after those of Graphic.
 */
#include "engine/ui/RawImage.h"

namespace Engine {

void RawImage::Visit(FieldVisitor& v) {
    Graphic::Visit(v);
    v("Texture", Texture);
    v("UvRect", UvRect);
}

}  // namespace Engine
