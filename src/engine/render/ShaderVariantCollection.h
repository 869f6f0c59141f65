#pragma once
// A set of surface shader variants to compile ahead of their first use, so that the frame
// that first shows such a surface does not stall. Each entry names the features of one variant,
// separated by spaces: "Lit Fog Skinned" (names as in Shaders::SurfaceFeature).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Asset.h"

namespace Engine {

class ShaderVariantCollection final : public Asset {
    RAILSHOT_TYPE(ShaderVariantCollection, "Engine.ShaderVariantCollection")

public:
    std::vector<std::string> Variants;

    void Visit(FieldVisitor& v) override { v("Variants", Variants); }

    bool IsWarmedUp() const { return warmedUp; }
    /// Compiles every variant with the current renderer (none without a window: then there is
    /// nothing to compile). Returns how many were compiled now; entries with an unknown feature
    /// are reported once and skipped.
    int WarmUp();

    /// The feature bits of an entry, or none when a name is unknown.
    static std::optional<unsigned> ParseFeatures(std::string_view entry);

private:
    bool warmedUp = false;
};

}  // namespace Engine
