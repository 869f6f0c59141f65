// The content preloader warms its shader set up once per run and says how long it took.
#include <gtest/gtest.h>

#include <regex>

#include "gameplay/ContentPreloader.h"
#include "support/RuntimeFixture.h"

using Classes::Impl::Gameplay::ContentPreloader;

namespace {

class ContentPreloaderShaderTest : public Railshot::Testing::RuntimeFixture {
protected:
    ContentPreloader& Preloader() { return *Create("ContentPreloader")->AddComponent<ContentPreloader>(); }
    int WarmupLines() {
        // The pattern is built once and shared by later calls. regex_match needs the whole message
        // to fit, so a line with text before or after the time is not counted, and each match adds
        // 1 to the count.
        static const std::regex line(R"(Shaders warmup time = [0-9.e+-]+s)");
        int count = 0;
        for (const auto& l : capture.Sink().Lines()) count += std::regex_match(l.message, line);
        return count;
    }
};

TEST_F(ContentPreloaderShaderTest, WarmsTheShadersUpOnceAndLogsTheTime) {
    ContentPreloader& preloader = Preloader();
    preloader.ShadersToWarmup = std::make_shared<Engine::ShaderVariantCollection>();
    preloader.ShadersToWarmup->Variants = {"Lit", "Lit Skinned"};
    int done = 0;
    preloader.PreloadIfNeeded([&] { ++done; });
    EXPECT_EQ(done, 1);  // no content to show: over at once
    EXPECT_TRUE(preloader.ShadersToWarmup->IsWarmedUp());
    EXPECT_EQ(WarmupLines(), 1);
    preloader.PreloadIfNeeded([&] { ++done; });
    // The second request still calls back, so done goes from 1 to 2, while the warmup line count
    // stays at 1 because the set is already warm.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(WarmupLines(), 1);
}

TEST_F(ContentPreloaderShaderTest, WithoutAShaderSetNothingIsWarmedOrLogged) {
    int done = 0;
    Preloader().PreloadIfNeeded([&] { ++done; });
    EXPECT_EQ(done, 1);
    // The callback runs even with no set assigned, so callers can wait on it either way.
    EXPECT_EQ(WarmupLines(), 0);
}

}  // namespace
