// Shader warm-up: the named variants are compiled once, ahead of use; unknown feature names are
// reported and skipped.
#include <gtest/gtest.h>

#include "engine/render/ShaderVariantCollection.h"
#include "engine/render/Shaders.h"
#include "engine/render/RenderFixture.h"

using Engine::ShaderVariantCollection;

namespace {

TEST(ShaderVariantCollectionTest, ParsesFeatureNamesInAnyOrder) {
    struct Case {
        const char* entry;
        // An entry with an unknown name gives nullopt, which differs from 0, a valid mask with no
        // feature bits set.
        std::optional<unsigned> features;
    };
    using namespace Engine::Shaders;
    // Names are OR-ed into one mask, so order and the doubled space in the third entry make no
    // difference. Matching is case-sensitive: "lit" is unknown though "Lit" is not, and one
    // unknown name rejects its whole entry.
    for (const Case& c : {Case{"", 0u}, Case{"Lit", unsigned(Lit)}, Case{"Skinned  Lit Glow", Lit | Skinned | Glow},
                          Case{"WorldSpace Fog Textured Shell", WorldSpace | Fog | Textured | Shell},
                          Case{"Lit Shiny", std::nullopt}, Case{"lit", std::nullopt}})
        EXPECT_EQ(ShaderVariantCollection::ParseFeatures(c.entry), c.features) << c.entry;
}

class ShaderWarmupTest : public Railshot::Testing::RenderFixture {};

TEST_F(ShaderWarmupTest, CompilesEachVariantOnceAndSkipsUnknownOnes) {
    ShaderVariantCollection set;
    set.Variants = {"Lit Fog Textured", "Shell Skinned", "Lit Sparkle"};
    EXPECT_FALSE(set.IsWarmedUp());
    // Three entries give 2, because "Lit Sparkle" is not counted. It does not keep the set from
    // counting as warmed up either.
    EXPECT_EQ(set.WarmUp(), 2);
    EXPECT_TRUE(set.IsWarmedUp());
    EXPECT_EQ(log().Count(Engine::LogLevel::Error, "\"Lit Sparkle\" names an unknown feature"), 1);

    // A fresh set finds the first one's work, so what has been compiled is remembered outside the
    // set.
    ShaderVariantCollection again;
    again.Variants = {"Shell Skinned", "Lit"};  // both compiled already (lit at start-up)
    EXPECT_EQ(again.WarmUp(), 0);
}

}  // namespace
