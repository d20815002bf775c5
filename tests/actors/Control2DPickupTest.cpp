// Pickups and their gold, the exit with its key rule, the level's end, death and the bubbles.
#include <climits>
#include <cmath>

#include "PlayerRig.h"
#include "actors/FlyText.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/GameLayers.h"
#include "text/Localizer.h"

namespace player_test {
namespace {

using eng::Vec2;
using eng::Vec3;

// Covers what the player meets in a level: items and the gold they pay, the exit and its key,
// death, and the bubble texts. Item tests hand a trigger straight to EnterInTrigger, with the
// random draw worked out beforehand, or walk the player over it; the exit and death tests place or
// strike the player and let frames run. Texts in Localizer, the random seed and the stored
// ProgressLevel are shared state, so they are set up before the step that reads them. Enemies and
// keys must exist before StartLevel, which counts them.
class Pickups : public PlayerRig {
protected:
    void SetUp() override {
        // The base goes first, because the scene and the controller used below come from it.
        PlayerRig::SetUp();
        flyTemplate = scene().CreateTemplate("flyTextTemplate");
        flyTemplate->AddComponent<eng::TextMesh>();
        flyTemplate->AddComponent<FlyText>();
        testing_support::Rewire(*pc, [&](Control2DWiring& w) { w.flyTextTemplate = flyTemplate; });
        // The texts are static and outlive a test, so they are reset on both sides: here against
        // what came before, in TearDown for what follows.
        Localizer::ResetState();
    }
    void TearDown() override {
        Localizer::ResetState();
        PlayerRig::TearDown();
    }

    // An item copy as the maze placement leaves it: trigger, sprite, sparkle.
    eng::GameObject* Item(const std::string& name, Vec2 at) {
        eng::GameObject* o = scene().CreateObject(name);
        o->tag = "MazePart";
        o->layer = layers::kEnemy;
        o->transform().SetPosition({at, 0});
        o->AddComponent<eng::CircleCollider2D>(0.22f)->SetIsTrigger(true);
        o->AddComponent<eng::SpriteRenderer>();
        // Kept silent at first, so that a playing sparkle later proves that the pickup started it.
        o->AddComponent<eng::ParticleSystem>()->settings.playOnAwake = false;
        return o;
    }
    eng::Collider2D& Trigger(eng::GameObject* o) { return *o->GetComponent<eng::Collider2D>(); }
    // The draw EnterInTrigger will make, read ahead from the same seed.
    int NextDraw(std::uint32_t seed, int from, int to) {
        // Seeds, draws and seeds again, so the next draw repeats this one. That holds only if
        // nothing else draws in between and the range is the same as the one EnterInTrigger uses.
        // The upper end is left out: (1, 7) gives 1 to 6.
        eng::Random::Seed(seed);
        int r = eng::Random::Range(from, to);
        eng::Random::Seed(seed);
        return r;
    }
    void Enemies(int n) {
        // The tag is what makes these count as the horde. They are bare objects without a body, so
        // they cannot get in the player's way.
        for (int i = 0; i < n; ++i) scene().CreateObject("zombie(Clone)")->tag = "Enemy";
    }
    std::string BubbleText() {
        return pc->wiring().buble->GetComponentInChildren<eng::TextMesh>()->text();
    }

    eng::GameObject* flyTemplate = nullptr;
};

// ---- Gold ---------------------------------------------------------------------------------------

TEST_F(Pickups, TheGoldFormula) {
    // Gold is size x size / 2, times r, times the crowd factor from 8 zombies on, times 1.5 if a
    // key is needed, divided by R(marks / 2 + 1) and cut to a whole number. R rounds halves to the
    // even neighbour: 2.5 to 2, 3.5 to 4. Size 10 with 8 zombies, 3 marks, r 2 and crowd 2 gives
    // 50 x 2 x 2 / 2 = 100.
    struct Case {
        int size, zombies;
        bool key;
        int marks, r, crowd, gold;
    };
    // clang-format off
    const Case cases[] = {
        // size zombies key    marks r  crowd gold
        {20, 3,  false, 6,  1, -3, 50},     // base 200, divisor R(4) = 4
        {20, 3,  false, 6,  6, -3, 300},
        {6,  0,  false, 2,  1, -6, 9},      // base 18, divisor 2: 9 to 54
        {6,  0,  false, 2,  6, -6, 54},
        {6,  0,  false, 3,  1, -6, 9},      // R(2.5) = 2
        {6,  0,  false, 0,  1, -6, 18},     // hand-made without marks: divisor 1
        {6,  0,  false, 5,  1, -6, 4},      // R(3.5) = 4, 18 / 4 cut to 4
        {10, 8,  false, 3,  2, 2,  100},    // gold: crowd factor 8 - 6
        {10, 8,  false, 3,  2, 8,  400},    // surplus ammunition: crowd factor 8
        {10, 7,  false, 3,  2, 1,  50},     // 7 zombies: no crowd factor
        {10, 7,  false, 3,  2, 7,  50},
        {20, 3,  true,  6,  1, -3, 75},     // key: 200 x 1.5
        {14, 0,  true,  4,  3, -6, 147},    // 98 x 3 x 1.5 = 441, divisor R(3) = 3
        {60, 25, true,  18, 6, 19, 30780},  // 1800 x 6 x 19 x 1.5 / 10
    };
    // clang-format on
    for (const Case& c : cases) {
        // GoldAmount reads these four fields itself and takes only the draw and the crowd factor
        // as arguments, so the formula can be tested without starting a level.
        pc->mazeSize = c.size;
        pc->zombieCount = c.zombies;
        pc->isKeyNeeded = c.key;
        // The marks the level began with, not those left, so using marks up does not raise the
        // value of gold.
        pc->startMarks = c.marks;
        EXPECT_EQ(pc->GoldAmount(c.r, c.crowd), c.gold) << c.size << " " << c.zombies << " " << c.r;
    }
}

TEST_F(Pickups, GoldPaysAndShowsAFloatingLabel) {
    // Eight is the smallest horde for which the crowd factor counts.
    Enemies(8);
    StartLevel(10);
    eng::GameObject* gold = Item("ItemGold(Clone)", {2, 0});
    int r = NextDraw(41, 1, 7);
    // These three fix the factors of the sum below; if the start gave other values, the expected
    // amount would be wrong rather than the payment.
    ASSERT_EQ(pc->zombieCount, 8);
    ASSERT_FALSE(pc->isKeyNeeded);
    ASSERT_EQ(pc->startMarks, 3);
    pc->EnterInTrigger(Trigger(gold));
    // base R(10 x 10 x 0.5) = 50, crowd factor 8 - 6 = 2, divisor R(3 x 0.5 + 1) = 2.
    const int expected = 50 * r * 2 / 2;
    EXPECT_EQ(pc->goldCollected, expected);
    EXPECT_EQ(pc->itemsCollected, 1);
    eng::GameObject* fly = scene().Find("flyTextTemplate(Clone)");
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->GetComponent<eng::TextMesh>()->text(), "+" + std::to_string(expected) + "$");
    // The label appears where the item lay, not at the player.
    EXPECT_EQ(fly->transform().position(), (Vec3{2, 0, 0}));
    // The item object stays in the scene: its sprite and trigger are switched off, so it is
    // neither seen nor taken again, while its sparkle can still play.
    EXPECT_FALSE(gold->GetComponent<eng::SpriteRenderer>()->enabled());
    EXPECT_FALSE(Trigger(gold).enabled());
    EXPECT_TRUE(gold->GetComponent<eng::ParticleSystem>()->isPlaying());
    EXPECT_EQ(Plays(pc->wiring().pickUpSound), 1);
}

TEST_F(Pickups, BothGoldLooksPayAlike) {
    StartLevel(6);
    int r1 = NextDraw(5, 1, 7);
    pc->EnterInTrigger(Trigger(Item("ItemGold1(Clone)", {1, 1})));
    // Size 6 has a base of 18 and 2 marks, which make the divisor 2, so each point of the draw is
    // worth 9.
    EXPECT_EQ(pc->goldCollected, 9 * r1);
    EXPECT_EQ(pc->itemsCollected, 1);
}

TEST_F(Pickups, AmmunitionFillsTheClipThenTurnsIntoGold) {
    Enemies(8);
    StartLevel(10);
    // One short of the full 6, so the first box fills the clip and pays nothing, while the second
    // finds it full and turns into gold.
    pc->ammoCount = 5;
    pc->EnterInTrigger(Trigger(Item("ItemAmmo(Clone)", {0, 0})));
    EXPECT_EQ(pc->ammoCount, 6);
    EXPECT_EQ(Label("AmmoCountText"), "6");
    EXPECT_EQ(pc->goldCollected, 0);
    EXPECT_EQ(CountNamed("flyTextTemplate(Clone)"), 0);
    // Surplus ammunition draws from 1 to 4, gold from 1 to 6, so the read-ahead needs its own
    // range here.
    int r = NextDraw(77, 1, 5);
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 4);
    eng::GameObject* surplus = Item("ItemAmmo(Clone)", {1, 0});
    pc->EnterInTrigger(Trigger(surplus));
    EXPECT_EQ(pc->ammoCount, 6);
    // Surplus ammunition takes the whole horde as its crowd factor: 50 x r x 8 / 2.
    EXPECT_EQ(pc->goldCollected, 50 * r * 8 / 2);
    // Both boxes count as items, whether they filled the clip or paid gold.
    EXPECT_EQ(pc->itemsCollected, 2);
    EXPECT_EQ(CountNamed("flyTextTemplate(Clone)"), 1);
    EXPECT_FALSE(Trigger(surplus).enabled());
}

TEST_F(Pickups, FlaresHaveNoLimitAndTheKeyIsNoItem) {
    StartLevel(10);
    pc->lightRocketCount = 9;
    pc->EnterInTrigger(Trigger(Item("ItemRocket(Clone)", {0, 0})));
    EXPECT_EQ(pc->lightRocketCount, 10);
    EXPECT_EQ(Label("LightCountText"), "10");
    EXPECT_EQ(pc->itemsCollected, 1);
    eng::GameObject* key = Item("ItemKey(Clone)", {0, 0});
    pc->EnterInTrigger(Trigger(key));
    EXPECT_TRUE(pc->key);
    // The count stays at 1 from the flare: the key sets its flag and plays the sound, but is not
    // added to the items.
    EXPECT_EQ(pc->itemsCollected, 1);
    EXPECT_FALSE(key->GetComponent<eng::SpriteRenderer>()->enabled());
    EXPECT_FALSE(Trigger(key).enabled());
    EXPECT_EQ(Plays(pc->wiring().pickUpSound), 2);
}

TEST_F(Pickups, TheKeyIconLightsUpWithASoundOnceTheKeyIsHeld) {
    eng::GameObject* icon = scene().CreateObject("KeyIcon", &cameraObject->transform());
    auto* sprite = icon->AddComponent<eng::SpriteRenderer>();
    // A source of its own, so that its plays can be counted apart from pickUpSound although both
    // share one clip.
    auto* keySound = cameraObject->AddComponent<eng::AudioSource>();
    keySound->clip = pc->wiring().pickUpSound->clip;
    testing_support::Rewire(*pc, [&](Control2DWiring& w) {
        w.keyIcon = icon;
        w.keySound = keySound;
    });

    StartLevel(10);
    EXPECT_FALSE(icon->activeSelf()) << "no key in this level";
    pc->PlaceControlGUI(false);
    scene().Destroy(player);
    Frames(1);

    // The key must lie there before the start, since that is when isKeyNeeded is decided and the
    // icon shown or hidden. The player starts at (3, 3), away from the key, and so does not take
    // it before the test does.
    eng::GameObject* keyItem = Item("ItemKey(Clone)", {0, 0});
    StartLevel(10, {3, 3});
    ASSERT_TRUE(pc->isKeyNeeded);
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_LT(sprite->color.a, 1.0f) << "dim until the key is held";
    // Measured from the middle of the view: minus half the width is the left edge, and the icon
    // stands 0.7 inside it.
    EXPECT_NEAR(icon->transform().localPosition().x, 0.7f - camera->orthographicSize * camera->aspect(), 1e-4f);
    EXPECT_EQ(Plays(pc->wiring().keySound), 0);

    pc->EnterInTrigger(*keyItem->GetComponent<eng::Collider2D>());
    EXPECT_TRUE(pc->key);
    EXPECT_EQ(sprite->color.a, 1.0f);
    EXPECT_EQ(Plays(pc->wiring().keySound), 1);
    pc->PlaceControlGUI(false);
    EXPECT_LT(icon->transform().localPosition().y, -20) << "hidden with the other controls";
}

TEST_F(Pickups, ATriggerThatIsNoItemOnlyPlaysTheSound) {
    StartLevel(10);
    // Same tag, layer and parts as a real item, only the name differs: the name decides what a
    // trigger gives, and an unknown one is left switched on.
    eng::GameObject* other = Item("Puddle", {0, 0});
    pc->EnterInTrigger(Trigger(other));
    EXPECT_EQ(Plays(pc->wiring().pickUpSound), 1);
    EXPECT_EQ(pc->itemsCollected, 0);
    EXPECT_EQ(pc->goldCollected, 0);
    EXPECT_TRUE(Trigger(other).enabled());
    EXPECT_TRUE(other->GetComponent<eng::SpriteRenderer>()->enabled());
}

TEST_F(Pickups, WalkingOverAnItemTakesItOnce) {
    StartLevel(10, {0, 0});
    // The way right leads over the item and the way left back over its place. The second pass
    // finds the trigger switched off, so the counts stay at 1.
    Item("ItemRocket(Clone)", {1.2f, 0});
    Down(0, "ButtonRight");
    Frames(60);
    input().FingerUp(0);
    Frames(2);
    Down(0, "ButtonLeft");
    Frames(60);
    input().FingerUp(0);
    Frames(2);
    EXPECT_EQ(pc->lightRocketCount, 1);
    EXPECT_EQ(pc->itemsCollected, 1);
    EXPECT_EQ(Plays(pc->wiring().pickUpSound), 1);
}

// ---- Exit -------------------------------------------------------------------------------------

TEST_F(Pickups, TheKeyHintShowsOnceUntilThePlayerWalksAway) {
    scene().CreateObject("ItemKey(Clone)");
    StartLevel(10, {0, 0});
    ASSERT_TRUE(pc->isKeyNeeded);
    Localizer::dict["KeyNeededText"] = "Find the key";
    // Otherwise the start bubble, due 0.2 s in, could overwrite the text that the key hint is
    // checked by.
    Frames(20);  // the start bubble has come and gone
    player->transform().SetPosition({4.5f, -4.5f, 0});
    Frames(40);
    EXPECT_TRUE(pc->bubleOn);
    EXPECT_FALSE(pc->final);
    EXPECT_EQ(BubbleText(), "Find the key");
    EXPECT_EQ(Anim(pc->wiring().buble.get())->currentClip(), "Buble");
    // Standing there, or up to 3 units away: no repeat.
    pc->wiring().buble->GetComponentInChildren<eng::TextMesh>()->SetText("");
    Frames(40);
    // The exit is at y -4.5, so this is 2.9 units away, just inside the 3 units that keep the hint
    // from repeating. The later -1.4 is 3.1 away and lets it show again.
    player->transform().SetPosition({4.5f, -1.6f, 0});
    Frames(40);
    player->transform().SetPosition({4.5f, -4.5f, 0});
    Frames(40);
    EXPECT_EQ(BubbleText(), "");
    // Beyond 3 units the latch re-arms; back at the exit the hint shows again.
    player->transform().SetPosition({4.5f, -1.4f, 0});
    Frames(40);
    EXPECT_FALSE(pc->bubleOn);
    player->transform().SetPosition({4.5f, -4.5f, 0});
    Frames(40);
    EXPECT_TRUE(pc->bubleOn);
    EXPECT_EQ(BubbleText(), "Find the key");
}

TEST_F(Pickups, WithTheKeyTheExitEndsTheLevelAndCountsIt) {
    eng::Prefs::SetInt("ProgressLevel", 4);
    scene().CreateObject("ItemKey(Clone)");
    // Starts 0.3 from the exit, near enough to count as reaching it.
    StartLevel(10, {4.2f, -4.5f});
    pc->key = true;
    pc->itemsCollected = 3;
    Frames(40);
    EXPECT_TRUE(pc->final);
    EXPECT_TRUE(pc->freeze);
    EXPECT_EQ(eng::Prefs::GetInt("ProgressLevel"), 5);
    EXPECT_EQ(Plays(pc->wiring().doorOpen), 1);
    EXPECT_FALSE(player->GetComponent<eng::Collider2D>()->enabled());
    EXPECT_TRUE(flow->menu()) << "the final dialog took the input";
    EXPECT_TRUE(eng::Log::Contains("level complete"));
    // Only once.
    Frames(60);
    EXPECT_EQ(eng::Prefs::GetInt("ProgressLevel"), 5);
    EXPECT_EQ(Plays(pc->wiring().doorOpen), 1);
}

TEST_F(Pickups, AHandMadeLevelAlsoRaisesTheCounter) {
    pc->handMade = true;
    StartLevel(6, {2.5f, -2.5f}, {2.5f, -2.5f});
    Frames(40);
    EXPECT_TRUE(pc->final);
    // ProgressLevel was not stored beforehand, so it counts from 0 and ends at 1.
    EXPECT_EQ(eng::Prefs::GetInt("ProgressLevel"), 1);
}

TEST_F(Pickups, TheLevelCounterStopsAtTheLargestInteger) {
    Localizer::dict["LevelText"] = "Level";
    eng::Prefs::SetInt("ProgressLevel", INT_MAX);
    StartLevel(6, {2.5f, -2.5f}, {2.5f, -2.5f});
    Frames(15);
    // The bubble names the stored level plus one, which would overflow here, so the number stays
    // at the largest integer.
    EXPECT_EQ(BubbleText(), "Level 2147483647");
    Frames(30);
    ASSERT_TRUE(pc->final);
    EXPECT_EQ(eng::Prefs::GetInt("ProgressLevel"), INT_MAX) << "no wrap to a negative level";
}

TEST_F(Pickups, TheExitWaitsWhilePaused) {
    StartLevel(10, {0, 0});
    pc->freeze = true;
    player->transform().SetPosition({4.5f, -4.5f, 0});
    Frames(60);
    EXPECT_FALSE(pc->final);
    // While frozen nothing was even written: the key does not exist yet. Once the freeze is
    // lifted, the same standing player finishes the level without moving.
    EXPECT_FALSE(eng::Prefs::HasKey("ProgressLevel"));
    pc->freeze = false;
    Frames(40);
    EXPECT_TRUE(pc->final);
}

TEST_F(Pickups, NearTheExitButNotAtIt) {
    // 0.46 to the left of the exit is already too far, whereas 0.3 is enough in the test with the
    // key.
    StartLevel(10, {4.5f - 0.46f, -4.5f});
    Frames(60);
    EXPECT_FALSE(pc->final);
}

// ---- Death ------------------------------------------------------------------------------------

TEST_F(Pickups, AStrikeKillsAndHidesThePlayer) {
    eng::Prefs::SetInt("ProgressLevel", 2);
    StartLevel(10);
    // Gives the player a child with a sprite, so that there is something whose turning, shrinking
    // and hiding can be observed.
    eng::GameObject* look = scene().CreateObject("Look", &player->transform());
    look->AddComponent<eng::SpriteRenderer>();
    eng::GameObject* splat = scene().CreateTemplate("splat");
    splat->tag = "Blood";
    testing_support::Rewire(*pc, [&](Control2DWiring& w) { w.deathSplat = splat; });
    pc->PlayerAttacked();
    // Both flags are set within the call itself, before a frame runs, so a second strike or the
    // exit cannot act during the fall.
    EXPECT_TRUE(pc->freeze);
    EXPECT_TRUE(pc->final);
    // The player is seen to fall: the look turns and shrinks before it goes.
    Frames(12);
    EXPECT_TRUE(look->GetComponent<eng::SpriteRenderer>()->enabled());
    EXPECT_LT(look->transform().localScale().x, 0.9f);
    EXPECT_GT(std::abs(look->transform().eulerAngles().z), 10.0f);
    EXPECT_EQ(CountNamed("splat(Clone)"), 0);
    // 32 frames after the strike, about 0.53 s: the fall is over, the look is hidden and the splat
    // lies there.
    Frames(20);
    EXPECT_FALSE(look->GetComponent<eng::SpriteRenderer>()->enabled());
    ASSERT_EQ(CountNamed("splat(Clone)"), 1) << "a splat stays where the player fell";
    EXPECT_EQ(scene().Find("splat(Clone)")->transform().position().xy(), player->transform().position().xy());
    // The fallen player is taken out of the physics: kinematic, asleep, without a collider and off
    // the player's layer.
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(player->GetComponent<eng::Collider2D>()->enabled());
    EXPECT_EQ(player->layer, 0);
    EXPECT_TRUE(body->IsSleeping());
    // The sound may still be waiting for its time or have started already, so either counts here;
    // that each played once is checked at the end.
    EXPECT_TRUE(pc->wiring().playerDeadSound->isScheduled() || pc->wiring().playerDeadSound->playCount() > 0);
    EXPECT_TRUE(pc->wiring().playerDeadMusic->isScheduled() || pc->wiring().playerDeadMusic->playCount() > 0);
    EXPECT_FALSE(flow->menu()) << "the death dialog waits for the fall it would cover";
    Frames(20);
    EXPECT_TRUE(flow->menu()) << "the death dialog took the input";
    // Dying leaves the stored level alone; reaching the exit is what raises it.
    EXPECT_EQ(eng::Prefs::GetInt("ProgressLevel"), 2);
    // Both sounds come soon after, while the dialog is up.
    Frames(90);
    EXPECT_EQ(pc->wiring().playerDeadSound->playCount(), 1);
    EXPECT_EQ(pc->wiring().playerDeadMusic->playCount(), 1);
}

TEST_F(Pickups, NoStrikeLandsWhilePausedOrAfterTheExit) {
    StartLevel(10, {0, 0});
    pc->freeze = true;
    player->transform().SetPosition({4.5f, -4.5f, 0});
    pc->PlayerAttacked();
    EXPECT_FALSE(pc->final);
    // A strike that landed would have moved the player to layer 0, so the unchanged layer shows
    // that this one was ignored.
    EXPECT_EQ(player->layer, layers::kPlayer);
    pc->freeze = false;
    Frames(40);
    ASSERT_TRUE(pc->final);
    // The final dialog has the input by now, so the flag is compared with its value before the
    // strike; a plain check for false would not work.
    bool menuBefore = flow->menu();
    pc->PlayerAttacked();
    EXPECT_EQ(player->layer, layers::kPlayer);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(pc->wiring().playerDeadSound->isScheduled());
    EXPECT_EQ(flow->menu(), menuBefore);
}

// ---- Bubbles ----------------------------------------------------------------------------------

TEST_F(Pickups, TheStartBubbleNamesTheLevelAboutToBePlayed) {
    Localizer::dict["LevelText"] = "Level";
    Localizer::dict["LevelCreatedText"] = "Your own maze";
    Localizer::dict["DeathText"] = "You died";
    eng::Prefs::SetInt("ProgressLevel", 3);
    StartLevel(10);
    EXPECT_EQ(BubbleText(), "");
    Frames(15);  // the controller shows it 0.2 s after the start
    // The stored value is the number of levels done, so 3 gives level 4, the one about to be
    // played.
    EXPECT_EQ(BubbleText(), "Level 4");
    EXPECT_EQ(Anim(pc->wiring().buble.get())->currentClip(), "Buble");
    pc->ShowHandmadeBuble();
    EXPECT_EQ(BubbleText(), "Your own maze");
    pc->ShowDeathBuble();
    EXPECT_EQ(BubbleText(), "You died");
}

TEST_F(Pickups, ABubbleWhoseTextTheLanguageFileLacksIsEmpty) {
    Localizer::dict.clear();
    StartLevel(10);
    pc->ShowDeathBuble();
    EXPECT_EQ(BubbleText(), "");
    pc->ShowStartBuble();
    // The missing text counts as empty, but the space and the number are still joined on. With no
    // stored progress the number is 0 + 1.
    EXPECT_EQ(BubbleText(), " 1") << "only the number of the joined text";
}

TEST_F(Pickups, AHandMadeLevelStartsWithItsOwnBubble) {
    Localizer::dict["LevelCreatedText"] = "Your own maze";
    LevelStartDef def = Def(10);
    // The flag in the def picks the hand-made text over the numbered one; the bubble comes after
    // the same 0.2 s.
    def.handMade = true;
    StartLevel(def);
    Frames(15);
    EXPECT_EQ(BubbleText(), "Your own maze");
}

}  // namespace
}  // namespace player_test
