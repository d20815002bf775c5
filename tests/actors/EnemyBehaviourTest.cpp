// A zombie's creation, its decision and moan timers, and its steering in the physics step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "ZombieTestSupport.h"
#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace zombie_test {
namespace {

using eng::Vec2;
using T = ZombieTunables;

// ---------------------------------------------------------------------------------
// Creation: every copy draws its own period, voice, moan timer and looks.

TEST_F(ZombieWorld, EachCopyDrawsItsPeriodPitchMoanTimerAndLooks) {
    float minPeriod = 1e9f, maxPeriod = 0, minPitch = 1e9f, maxPitch = 0;
    std::set<int> moanTimers;
    std::set<const void*> hands, heads;
    const Enemy& tpl = *zombieTemplate_->GetComponent<Enemy>();
    for (int i = 0; i < 200; ++i) {
        Enemy* e = MakeZombie({i * 2.0f, 50}, {}, true);
        minPeriod = std::min(minPeriod, e->checkTime);
        maxPeriod = std::max(maxPeriod, e->checkTime);
        minPitch = std::min(minPitch, e->au->pitch);
        maxPitch = std::max(maxPitch, e->au->pitch);
        EXPECT_EQ(e->soundCounter, std::floor(e->soundCounter));
        moanTimers.insert(static_cast<int>(e->soundCounter));
        auto hand = e->handRenderer->sprite;
        auto head = e->headRenderer->sprite;
        EXPECT_NE(std::find(tpl.handSprites.begin(), tpl.handSprites.end(), hand), tpl.handSprites.end());
        EXPECT_NE(std::find(tpl.headSprites.begin(), tpl.headSprites.end(), head), tpl.headSprites.end());
        hands.insert(hand.get());
        heads.insert(head.get());
        // The references point into the copy, not into the template.
        EXPECT_EQ(&e->au->gameObject(), &e->gameObject());
        EXPECT_EQ(e->handRenderer->transform().parent(), &e->transform());
        EXPECT_EQ(e->counter, 0);  // the first decision comes in the first frame
    }
    EXPECT_GE(minPeriod, T::kCheckTime);
    EXPECT_LE(maxPeriod, 1.5f * T::kCheckTime);
    EXPECT_GT(maxPeriod - minPeriod, 0.2f * T::kCheckTime);  // spread, not one value
    EXPECT_GE(minPitch, 0.7f);
    EXPECT_LE(maxPitch, 1.3f);
    EXPECT_GT(maxPitch - minPitch, 0.4f);
    EXPECT_EQ(*moanTimers.begin(), 6);
    EXPECT_EQ(*moanTimers.rbegin(), 19);
    EXPECT_EQ(moanTimers.size(), 14u);
    EXPECT_EQ(hands.size(), tpl.handSprites.size());
    EXPECT_EQ(heads.size(), tpl.headSprites.size());
    // The template itself keeps its values for the next copies.
    EXPECT_EQ(tpl.checkTime, T::kCheckTime);
}

// ---------------------------------------------------------------------------------
// Timers.

TEST_F(ZombieWorld, FirstDecisionInTheFirstFrameThenOneEveryPeriod) {
    BuildMaze({".", ".", ".", ".", ".", ".", ".", ".", ".", "."});
    Enemy* e = MakeZombie({0, 5}, {}, true);
    EXPECT_EQ(e->counter, 0);
    Frames(1);
    EXPECT_TRUE(e->moveDir == Vec2(0, 1) || e->moveDir == Vec2(0, -1));
    EXPECT_FLOAT_EQ(e->counter, e->checkTime);
    Frames(3);
    EXPECT_NEAR(e->counter, e->checkTime - 3 * kDt, 1e-5f);
    // Over six seconds a decision comes every period: the counter restarts that often.
    int restarts = 0;
    float last = e->counter;
    for (int i = 0; i < 360; ++i) {
        Frames(1);
        if (e->counter > last) ++restarts;
        last = e->counter;
    }
    const int expected = static_cast<int>(6.0f / (e->checkTime + kDt / 2));
    EXPECT_NEAR(restarts, expected, 1);
}

TEST_F(ZombieWorld, MoansWhenItsTimerRunsOutAndDrawsAWholeNumberOfSecondsAgain) {
    Enemy* e = MakeZombie({0, 0});
    e->soundCounter = 0.1f;
    ASSERT_TRUE(RunUntil([&] { return Voice(*e).playCount() == 1; }, 1));
    EXPECT_NEAR(eng::Time::time(), 0.1f, kDt + 1e-4f);
    EXPECT_EQ(Voice(*e).oneShotsPlaying(), 1);
    // The next gap is drawn in the frame of the moan: a whole number of seconds.
    const float drawn = e->soundCounter;
    EXPECT_GE(drawn, 6);
    EXPECT_LE(drawn, 19);
    EXPECT_EQ(drawn, std::floor(drawn));
    const float moanedAt = eng::Time::time();
    ASSERT_TRUE(RunUntil([&] { return Voice(*e).playCount() == 2; }, 20));
    EXPECT_NEAR(eng::Time::time() - moanedAt, drawn, kDt + 1e-3f);
}

// ---------------------------------------------------------------------------------
// Steering.

TEST_F(ZombieWorld, TurnsAFifthOfTheWayEachStepAlongTheShorterArc) {
    struct Case { float from, to, afterOneStep; };
    const Case cases[] = {{0, -90, -18}, {0, 90, 18}, {170, -170, 174}, {-90, 180, -108}};
    for (const Case& c : cases) {
        Enemy* e = MakeZombie({0, 0});
        e->gameObject().transform().SetEulerAngles({0, 0, c.from});
        e->angle = c.to;
        engine().Frame(0.02f);  // exactly one physics step
        EXPECT_NEAR(eng::DeltaAngle(Body(*e).rotation(), c.afterOneStep), 0, 0.01f) << c.from << " to " << c.to;
        scene().Destroy(&e->gameObject());
        Frames(1);
    }
}

TEST_F(ZombieWorld, WandersAtAThirdOfThePlayersPaceAlongItsDirection) {
    BuildMaze({"...................."});
    Enemy* e = MakeZombie({1, 0}, {1, 0});
    Frames(120);
    const Vec2 v = Body(*e).velocity();
    EXPECT_NEAR(v.x, T::kSpeed / (T::kMass * T::kDrag), 0.05f);
    EXPECT_NEAR(v.y, 0, 0.01f);
    EXPECT_NEAR(Up(*e).x, 1, 1e-3f);  // turned to face its way
}

TEST_F(ZombieWorld, ChasesStraightAtThePlayerFacingIt) {
    BuildMaze({"...", "..."});
    eng::GameObject* player = MakePlayer({2, 0});
    Enemy* e = MakeZombie({0, 0}, {1, 0});
    e->ChooseDirection();
    ASSERT_TRUE(e->chasing());
    // The player steps up and to the side; the zombie's facing and push follow it at once.
    player->transform().SetPosition({2, 1, 0});
    Frames(4);
    const Vec2 toPlayer = (Pos(*player) - Pos(e->gameObject())).Normalized();
    EXPECT_NEAR(Vec2::Dot(Up(*e), toPlayer), 1, 1e-3f);
    EXPECT_GT(Vec2::Dot(Body(*e).velocity().Normalized(), toPlayer), 0.9f);
    EXPECT_EQ(e->moveDir, Vec2(1, 0));  // the wandering direction is left alone
}

TEST_F(ZombieWorld, ChasesAtEightyPercentOfThePlayersPace) {
    BuildMaze({"............"});
    eng::GameObject* player = MakePlayer({3, 0});
    Enemy* e = MakeZombie({0, 0}, {0, 1});
    e->ChooseDirection();
    ASSERT_TRUE(e->chasing());
    player->transform().SetPosition({11, 0, 0});
    Frames(60);
    EXPECT_NEAR(Body(*e).velocity().x, T::kAgressiveSpeed / (T::kMass * T::kDrag), 0.05f);
    EXPECT_NEAR(Up(*e).x, 1, 1e-3f);
}

TEST_F(ZombieWorld, WithinReachStopsPushingAndStrikesOncePerClipThenWalks) {
    BuildMaze({"......"});
    eng::GameObject* player = MakePlayer({1.5f, 0});
    Enemy* e = MakeZombie({0, 0}, {1, 0});
    e->ChooseDirection();
    ASSERT_TRUE(e->chasing());
    auto* anim = e->gameObject().GetComponent<eng::Animation>();
    ASSERT_TRUE(RunUntil([&] { return anim->IsPlaying("ZombieAttack"); }, 3));
    EXPECT_LE(Vec2::Distance(Pos(*player), Pos(e->gameObject())), T::kAttackDistance + 0.05f);
    EXPECT_EQ(anim->queuedCount(), 1);
    const int growlsAtStart = Voice(*e).playCount();
    // The player is held where it stands: the zombie coasts to a stop and keeps striking.
    player->GetComponent<eng::Rigidbody2D>()->SetIsKinematic(true);
    int clipStarts = 0;
    bool wasAttacking = true, walkedBetween = false;
    for (int i = 0; i < static_cast<int>(3 * T::kAttackLength / kDt); ++i) {
        Frames(1);
        const bool attacking = anim->IsPlaying("ZombieAttack");
        if (!attacking && anim->IsPlaying("ZombieWalk")) walkedBetween = true;
        if (attacking && !wasAttacking) ++clipStarts;
        wasAttacking = attacking;
    }
    EXPECT_TRUE(walkedBetween);
    EXPECT_GE(clipStarts, 2);
    EXPECT_LE(clipStarts, 3);
    // A growl at every blow: one per clip.
    EXPECT_NEAR(Voice(*e).playCount() - growlsAtStart, clipStarts + 1, 1);
    EXPECT_LT(Body(*e).velocity().Length(), 0.05f);
}

TEST_F(ZombieWorld, ZombiesMeetingHeadOnInACorridorWalkThroughEachOther) {
    // Neither sees the other, so bodies that blocked each other would push for ever.
    BuildMaze({"........"});
    Enemy* a = MakeZombie({1, 0}, {1, 0});
    Enemy* b = MakeZombie({6, 0}, {-1, 0});
    Frames(300);
    EXPECT_GT(Pos(a->gameObject()).x, 5.0f);
    EXPECT_LT(Pos(b->gameObject()).x, 2.0f);
}

TEST_F(ZombieWorld, AChasedPlayerThatIsDestroyedLeavesTheZombieWandering) {
    BuildMaze({"......"});
    eng::GameObject* player = MakePlayer({2, 0});
    Enemy* e = MakeZombie({0, 0}, {0, 1});
    e->ChooseDirection();
    ASSERT_TRUE(e->chasing());
    scene().Destroy(player);
    Frames(3);
    EXPECT_FALSE(e->chasing());
    EXPECT_EQ(e->moveDir, Vec2(1, 0));
    e->ChooseDirection();  // no crash, and wandering goes on
    EXPECT_EQ(e->moveDir, Vec2(1, 0));
}

}  // namespace
}  // namespace zombie_test
