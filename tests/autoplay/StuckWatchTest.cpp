// The bot's stuck watch: a body that comes no nearer is noticed, also when the bot keeps
// replanning the same way, and not when it heads somewhere new or gets on.
#include <gtest/gtest.h>

#include "autoplay/AutoPlayerTunables.h"
#include "autoplay/StuckWatch.h"

namespace {

using T = AutoPlayerTunables;
constexpr float kFrame = 1.0f / 60;

// Seconds of frames at a fixed distance until the watch first says stuck (0: never within
// `limit`). `replan` re-heads for the cell that often (0: never); `other` heads for another
// cell instead at each replan.
float SecondsUntilStuck(float replan, bool other, float limit = 10) {
    StuckWatch w;
    w.Reset();
    MazePlanner::Cell cell{3, 4};
    w.HeadFor(cell);
    float sinceReplan = 0;
    for (float t = 0; t < limit; t += kFrame) {
        sinceReplan += kFrame;
        if (replan > 0 && sinceReplan >= replan) {
            sinceReplan = 0;
            if (other) cell.x = cell.x == 3 ? 4 : 3;
            w.HeadFor(cell);
        }
        if (w.Stuck(0.5f, kFrame)) return t;
    }
    return 0;
}

TEST(StuckWatch, ABodyThatComesNoNearerIsStuckAfterTheStuckTimeEvenWhileTheBotReplansTheSameWay) {
    const float alone = SecondsUntilStuck(0, false);
    EXPECT_NEAR(alone, T::kStuckSeconds, 2 * kFrame);
    // The bot replans every second; the caught body must still be noticed.
    ASSERT_LT(T::kReplanPeriod, T::kStuckSeconds) << "the case below needs replans inside the stuck time";
    EXPECT_NEAR(SecondsUntilStuck(T::kReplanPeriod, false), alone, 2 * kFrame);
    // Heading somewhere new each time starts afresh: never stuck.
    EXPECT_EQ(SecondsUntilStuck(T::kReplanPeriod, true), 0);
}

TEST(StuckWatch, ProgressRestartsTheCountAndAStuckWatchCountsAnew) {
    StuckWatch w;
    w.Reset();
    w.HeadFor({1, 1});
    float d = 3;
    float t = 0;
    // Getting nearer by more than the progress step each half stuck time: never stuck.
    for (; t < 5 * T::kStuckSeconds; t += kFrame) {
        if (static_cast<int>(t / (T::kStuckSeconds / 2)) != static_cast<int>((t - kFrame) / (T::kStuckSeconds / 2)))
            d -= 2 * T::kProgress;
        ASSERT_FALSE(w.Stuck(d, kFrame)) << "at " << t << " s";
    }
    // Standing still: stuck once per stuck time.
    int times = 0;
    for (float s = 0; s < 3.5f * T::kStuckSeconds; s += kFrame) times += w.Stuck(d, kFrame);
    EXPECT_EQ(times, 3);
}

}  // namespace
