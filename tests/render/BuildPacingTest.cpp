// While a level is built a window draws at most once per refresh and does not wait for it.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/BuildPacing.h"

using testing_support::RenderTest;

namespace {

class BuildPacingTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        eng::BuildPacing::Reset();
        MakeCamera();
    }
    void TearDown() override {
        eng::BuildPacing::Reset();
        RenderTest::TearDown();
    }
    // Frames with the building mark set in each, as the maze generator sets it.
    void BuildingFrames(int n) {
        for (int i = 0; i < n; ++i) {
            eng::BuildPacing::MarkBuilding();
            Frames(1);
        }
    }
};

TEST_F(BuildPacingTest, AWindowHoldsPresentsWithinARefreshWhileBuildingAndDrawsEveryFrameAfter) {
    device_->refresh = 3600;  // a refresh far longer than the test: no present is due again
    Frames(2);
    EXPECT_EQ(device_->frames, 2);
    BuildingFrames(50);
    EXPECT_EQ(device_->frames, 2);
    EXPECT_EQ(render_->framesPaced(), 50);
    // No present waits for the display while building; the wait comes back after it.
    EXPECT_EQ(device_->waits, (std::vector<bool>{false}));
    Frames(3);
    EXPECT_EQ(device_->waits, (std::vector<bool>{false, true}));
    EXPECT_EQ(device_->frames, 5);
}

TEST_F(BuildPacingTest, AShortRefreshLetsEveryBuildingFramePresentThatIsDue) {
    device_->refresh = 1e-9;  // every frame is due
    BuildingFrames(10);
    EXPECT_EQ(device_->frames, 10);
    EXPECT_EQ(render_->framesPaced(), 0);
}

TEST_F(BuildPacingTest, OffscreenFramesAndUnmarkedFramesAreAllDrawn) {
    device_->refresh = 0;  // no display: headless screenshots see every frame, as before
    BuildingFrames(10);
    EXPECT_EQ(device_->frames, 10);
    EXPECT_TRUE(device_->waits.empty());
}

TEST(BuildPacingMark, LapsesAFrameAfterTheLastMark) {
    testing_support::TempFolder folder;
    eng::Engine engine;
    eng::BuildPacing::Reset();
    EXPECT_FALSE(eng::BuildPacing::building());
    engine.Frame(1.0f / 60);
    eng::BuildPacing::MarkBuilding();
    EXPECT_TRUE(eng::BuildPacing::building());
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(eng::BuildPacing::building());
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(eng::BuildPacing::building());
}

}  // namespace
