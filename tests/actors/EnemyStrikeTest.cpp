// The zombie's blow through the real player controller: when it kills and when it cannot.
//
// It kills only a player still in reach at the blow, never a paused or finished one, and
// a dead player ends every chase.
#include <gtest/gtest.h>

#include <ostream>

#include "ZombieTestSupport.h"
#include "actors/Control2D.h"
#include "actors/PlayerTunables.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace zombie_test {
namespace {

using eng::Vec2;
using T = ZombieTunables;

class EnemyStrike : public ZombieWorld {
protected:
    void SetUp() override {
        ZombieWorld::SetUp();
        BuildMaze({"........"});
        eng::GameObject* cam = scene().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 0, -10});
        pc = cam->AddComponent<Control2D>();
        player = MakePlayer({3, 0}, PlayerTunables::kRadius);
        pc->player = player;
        pc->playerBody = player->GetComponent<eng::Rigidbody2D>();
        pc->exitPos = {100, 100};  // far away: no exit reached here
        zombie = MakeZombie({0, 0}, {1, 0});
        anim = zombie->gameObject().GetComponent<eng::Animation>();
        zombie->ChooseDirection();
        ASSERT_TRUE(zombie->chasing());
    }

    bool dead() const { return eng::Log::Contains("player killed"); }
    // Runs until the zombie starts a strike; the player is in reach then.
    void UntilStrikeStarts() {
        ASSERT_TRUE(RunUntil([&] { return anim->IsPlaying("ZombieAttack"); }, 4));
        ASSERT_LE(Vec2::Distance(Pos(*player), Pos(zombie->gameObject())), T::kAttackDistance);
    }

    Control2D* pc = nullptr;
    eng::GameObject* player = nullptr;
    Enemy* zombie = nullptr;
    eng::Animation* anim = nullptr;
};

TEST_F(EnemyStrike, APlayerStillInReachDiesAtTheBlowNotBefore) {
    UntilStrikeStarts();
    const float started = eng::Time::time();
    EXPECT_FALSE(dead());
    ASSERT_TRUE(RunUntil([&] { return dead(); }, 2 * T::kAttackLength));
    // The blow lands at its moment in the clip, not when the strike begins.
    EXPECT_NEAR(eng::Time::time() - started, T::kBlowTime, 2 * kDt);
    EXPECT_TRUE(pc->freeze);
    EXPECT_TRUE(pc->final);
    EXPECT_EQ(player->layer, eng::Layers::kDefault);
}

TEST_F(EnemyStrike, APlayerWhoStepsOutOfReachBeforeTheBlowSurvivesIt) {
    UntilStrikeStarts();
    const int growls = Voice(*zombie).playCount();
    player->transform().SetPosition({Pos(zombie->gameObject()).x + 2.0f, 0, 0});
    Frames(static_cast<int>(T::kAttackLength / kDt) + 2);
    EXPECT_FALSE(dead());
    EXPECT_FALSE(pc->freeze);
    EXPECT_EQ(Voice(*zombie).playCount(), growls + 1);  // it swung and growled all the same
    EXPECT_TRUE(zombie->chasing());  // and comes on
}

// What stands the player out of the zombies' reach though they go on striking.
enum class Untouchable { Paused, Finished };
void PrintTo(Untouchable u, std::ostream* os) { *os << (u == Untouchable::Paused ? "paused" : "finished"); }

class EnemyStrikeUntouchable : public EnemyStrike, public ::testing::WithParamInterface<Untouchable> {};

TEST_P(EnemyStrikeUntouchable, NoDeathThoughTheZombieKeepsStriking) {
    UntilStrikeStarts();
    if (GetParam() == Untouchable::Paused) pc->freeze = true;  // what the pause button sets
    else pc->Final();
    const int growls = Voice(*zombie).playCount();
    player->GetComponent<eng::Rigidbody2D>()->SetIsKinematic(true);  // stands still
    Frames(static_cast<int>(3 * T::kAttackLength / kDt));
    EXPECT_GE(Voice(*zombie).playCount() - growls, 2);  // blows landed on nothing
    EXPECT_FALSE(dead());
    EXPECT_NE(player->layer, eng::Layers::kDefault);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemyStrikeUntouchable, ::testing::Values(Untouchable::Paused, Untouchable::Finished),
                         [](const auto& info) { return info.param == Untouchable::Paused ? "Paused" : "Finished"; });

TEST_F(EnemyStrike, ADeadPlayerEndsEveryChaseAndIsNeverSeenAgain) {
    // A second zombie from the other side, chasing too.
    Enemy* other = MakeZombie({6, 0}, {-1, 0});
    other->ChooseDirection();
    ASSERT_TRUE(other->chasing());
    ASSERT_TRUE(RunUntil([&] { return dead(); }, 5));
    // From now on both decide on their own timers.
    zombie->counter = 0;
    other->counter = 0;
    Frames(2);
    EXPECT_FALSE(zombie->chasing());
    EXPECT_FALSE(other->chasing());
    bool chasedAgain = false;
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        chasedAgain = chasedAgain || zombie->chasing() || other->chasing();
    }
    EXPECT_FALSE(chasedAgain);
}

}  // namespace
}  // namespace zombie_test
