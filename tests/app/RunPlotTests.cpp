// run-plot on map01: the picture shows the map's parts, the route and the events in their
// colours; bad input writes no picture.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/RunPlot.h"
#include "engine/ScopedTempDirectory.h"
#include "engine/render/PixelImage.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/RecordAssetJson.h"

namespace {

using namespace Classes;
using Impl::Gameplay::RecordAsset;
using Impl::Gameplay::RecordEventType;

/// Pixels of `image` within a small distance of the colour (r, g, b) in bytes.
int CountNear(const Engine::PixelImage& image, int r, int g, int b) {
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            // The comparison yields 0 or 1, which is added to the count. Each channel may be off
            // by at most 5, so for a red of 230 the values 225 to 235 count and 224 does not. Any
            // further channel of the pixel is ignored.
            count += std::abs(p[0] - r) < 6 && std::abs(p[1] - g) < 6 && std::abs(p[2] - b) < 6;
        }
    return count;
}

class RunPlotTest : public ::testing::Test {
protected:
    /// A walk down the middle of the first room with a kick and a slow-motion phase.
    std::string WriteRun() {
        RecordAsset run;
        // 121 frames at 60 per second: the time runs from 0 to 2 seconds and z from 2 to 10.4.
        for (int i = 0; i <= 120; ++i) {
            Impl::Gameplay::RecordFrame f;
            f.Index = i;
            f.Time = i / 60.0f;
            f.Position = {0, 0, 2 + i * 0.07f};
            run.Timeline.Frames.push_back(f);
        }
        // The times fall inside the walk, so each route colour gets its own stretch: slow motion
        // covers frames 30 to 60, z 4.1 to 6.2, with normal speed on both sides. The kick at 1.8
        // seconds belongs to frame 108, at z 9.56.
        run.Timeline.Events = {{0.5f, RecordEventType::SlowMotionIn, std::nullopt, std::nullopt},
                               {1.0f, RecordEventType::SlowMotionOut, std::nullopt, std::nullopt},
                               {1.8f, RecordEventType::Kick, std::nullopt, std::nullopt}};
        run.Timeline.Version = 1;
        const std::string file = (folder / "walk.run.json").string();
        // The temporary stream closes with this statement, so the whole run is on disk when the
        // path is returned.
        std::ofstream(file) << Impl::Gameplay::RecordAssetJson::Write(run);
        return file;
    }
    EngineTests::ScopedTempDirectory folder;
    std::ostringstream out;
};

TEST_F(RunPlotTest, ThePictureShowsTheMapTheRouteAndTheEvents) {
    const auto picture = folder / "plot.png";
    // Stops on failure, as the checks below need a picture to load.
    ASSERT_EQ(App::RunPlot(WriteRun(), "map01", picture, out), 0) << out.str();
    auto image = Engine::PixelImage::Load(picture);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 1280);
    EXPECT_GT(image->height, 200);
    EXPECT_LT(image->height, 720);
    // The limits are lower bounds rather than exact counts, so small changes in the drawing do not
    // break the test, while a part left out does.
    EXPECT_GT(CountNear(*image, 230, 38, 31), 100) << "enemies";
    EXPECT_GT(CountNear(*image, 158, 97, 41), 50) << "doors";
    EXPECT_GT(CountNear(*image, 64, 140, 255), 100) << "the route at normal speed";
    EXPECT_GT(CountNear(*image, 255, 140, 26), 50) << "the route in slow motion";
    EXPECT_GT(CountNear(*image, 242, 51, 217), 50) << "the kick";
}

TEST_F(RunPlotTest, AnUnknownMapOrABadRunWritesNoPicture) {
    const auto picture = folder / "plot.png";
    // The run is valid here, so code 2 comes from the map alone.
    EXPECT_EQ(App::RunPlot(WriteRun(), "nomap", picture, out), 2);
    // This parses as JSON, but Timeline is a number instead of an object, so the failure lies in
    // reading the run and gives code 1.
    std::ofstream(folder / "broken.run.json") << "{\"Timeline\": 3}";
    EXPECT_EQ(App::RunPlot((folder / "broken.run.json").string(), "map01", picture, out), 1);
    // Both calls were given the same picture path, so one check covers the two of them.
    EXPECT_FALSE(std::filesystem::exists(picture));
    EXPECT_NE(out.str().find("broken.run.json"), std::string::npos) << out.str();
}

}  // namespace
