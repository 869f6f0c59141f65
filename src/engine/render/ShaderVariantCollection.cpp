/*
 * Turns entries of feature names into bit masks and hands them to the renderer to compile. WarmUp
 * parses the entries through ParseFeatures, drops those it refuses, and passes on the rest in one
 * call.
 */
#include "engine/render/ShaderVariantCollection.h"

#include <array>
#include <sstream>
#include <utility>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"

namespace Engine {
namespace {

constexpr std::array<std::pair<std::string_view, unsigned>, 7> FeatureNames{{
    {"Skinned", Shaders::Skinned},
    {"Textured", Shaders::Textured},
    {"Lit", Shaders::Lit},
    {"Fog", Shaders::Fog},
    {"Glow", Shaders::Glow},
    {"Shell", Shaders::Shell},
    {"WorldSpace", Shaders::WorldSpace},
}};

}  // namespace

std::optional<unsigned> ShaderVariantCollection::ParseFeatures(std::string_view entry) {
    unsigned features = 0;
    std::istringstream words{std::string(entry)};
    for (std::string word; words >> word;) {
        bool known = false;
        for (const auto& [name, bit] : FeatureNames)
            if (word == name) {
                features |= bit;
                known = true;
            }
        // One unknown name refuses the whole entry, rather than compiling a variant with fewer
        // features. An empty entry is valid and gives 0, the variant without features.
        if (!known) return std::nullopt;
    }
    return features;
}

int ShaderVariantCollection::WarmUp() {
    std::vector<unsigned> features;
    for (const std::string& entry : Variants) {
        if (auto parsed = ParseFeatures(entry))
            features.push_back(*parsed);
        else if (!warmedUp)
            Log::Error("{}: shader variant \"{}\" names an unknown feature", Path().empty() ? "shader set" : Path(), entry);
    }
    // Silences the error on later calls; the variants are still passed on each time.
    warmedUp = true;
    Renderer* renderer = Runtime::Current().FindService<Renderer>();
    return renderer && renderer->IsReady() ? renderer->WarmUpSurfaceShaders(features) : 0;
}

}  // namespace Engine
