// The "new" badges: hidden the frame after the first use and at every later start.
#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "profile/Sys.h"
#include "promo/PromoTestSupport.h"

namespace {

class BadgeTest : public promo_test::PromoTest {
protected:
    // A fresh engine, as a new launch sees it: the preferences stay.
    void Relaunch() {
        // The old engine must go first. A plain assignment would build the new one while the old
        // one still exists.
        engine_.reset();
        engine_ = std::make_unique<eng::Engine>();
    }
    // One template serves both badge types; the test below keeps its instances as member pointers
    // of one common type.
    template <class Badge>
    eng::GameObject* MakeBadge(const char* name) {
        eng::GameObject* o = scene().CreateObject(name);
        o->AddComponent<Badge>();
        return o;
    }
};

TEST_F(BadgeTest, EachBadgeGoesTheFrameAfterItsFirstUseAndStaysGone) {
    struct Case {
        const char* key;
        void (*use)();
        eng::GameObject* (BadgeTest::*make)(const char*);
    };
    const Case cases[] = {
        {"more_game_icon", &Sys::MoreGame, &BadgeTest::MakeBadge<MoreGameIcon>},
        {"rate_game_icon", &Sys::RateGame, &BadgeTest::MakeBadge<RateGameIcon>},
    };
    for (const Case& c : cases) {
        Relaunch();
        eng::GameObject* badge = (this->*c.make)("Badge");
        // Picks the maker that is not under test, so each round has both badges in the scene.
        eng::GameObject* other = (this->*(c.make == cases[0].make ? cases[1].make : cases[0].make))("Other");
        engine().StartScene();
        // Several frames without a use show that time alone does not hide a badge.
        Frames(3);
        EXPECT_TRUE(badge->activeSelf()) << c.key << ": never used yet";
        c.use();
        Frames(1);
        EXPECT_FALSE(badge->activeSelf()) << c.key << ": gone the frame after the first use";
        EXPECT_TRUE(other->activeSelf()) << c.key << ": the other badge has its own preference";

        Relaunch();
        badge = (this->*c.make)("Badge");
        engine().StartScene();
        Frames(1);
        EXPECT_FALSE(badge->activeSelf()) << c.key << ": gone at the next start";
        // Needed between rounds: the second round uses the first badge as the other one, and it
        // would start hidden if its preference were still set.
        eng::Prefs::DeleteAll();
    }
}

TEST_F(BadgeTest, ABadgeHidesOnlyForThePreferenceOne) {
    // Only exactly 1 hides the badge. Both 2 and -1 leave it showing, so a plain non-zero test
    // would be wrong.
    for (int value : {0, 2, -1, 1}) {
        Relaunch();
        eng::Prefs::SetInt("rate_game_icon", value);
        eng::GameObject* badge = MakeBadge<RateGameIcon>("Badge");
        engine().StartScene();
        Frames(1);
        EXPECT_EQ(badge->activeSelf(), value != 1) << value;
    }
}

}  // namespace
