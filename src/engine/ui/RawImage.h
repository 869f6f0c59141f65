#pragma once
// A texture shown as it is, named by its path or by the name of a render texture; UvRect
// (x, y, width, height in texture fractions) selects the part shown.
#include <string>

#include "engine/ui/Graphic.h"

namespace Engine {

class RawImage final : public Graphic {
    RAILSHOT_TYPE(RawImage, "Engine.RawImage")

public:
    std::string Texture;
    Vector4 UvRect{0, 0, 1, 1};

    void Visit(FieldVisitor& v) override;
};

}  // namespace Engine
