// Bullets in a small physics world: life and reach, zombie hits, wall hits, what they pass.
#include "actors/Bullet.h"
#include "actors/KillMe.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "platform/GameLayers.h"
#include "scene/GameScene.h"
#include "scene/PlayerScene.h"
#include "support/TestEngine.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// Fires copies of a disabled bullet template through a running physics world and judges the
// outcome by which objects are gone and which copies have appeared. SetUp makes the templates
// before the scene starts; Box and Zombie place the targets, Fire switches a copy on, and Frames
// lets it fly. The expected numbers rest on 10 units a second at 60 frames a second, so one frame
// carries a bullet a sixth of a unit. Objects that may die are held by a Handle, which turns false
// once they are gone.
class Bullets : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene::SetupLayers();
        scene::SetupPlayerCollisions();
        engine().AddSystem<eng::PhysicsSystem2D>();
        spawn = scene().CreateTemplate("bullet");
        spawn->tag = "Bullet";
        auto* b = spawn->AddComponent<Bullet>();
        bloodTemplate = scene().CreateTemplate("blood");
        bloodTemplate->tag = "Blood";
        sparksTemplate = scene().CreateTemplate("sparks");
        // Sparks last half a second, 30 frames, so a test that counts them has to look before
        // that.
        sparksTemplate->AddComponent<KillMe>()->delay = 0.5f;
        b->blood = bloodTemplate;
        b->sparks = sparksTemplate;
        // Copies take over the disabled state, so a shot flies only once Fire has enabled it.
        b->SetEnabled(false);
        engine().StartScene();
    }

    // A bullet fired at `at` looking along `dir` (its local -y axis).
    eng::GameObject* Fire(Vec2 at, float facing = 90) {
        // Facing angles: 0 looks down, 90 right; the bullet's -y axis points that way.
        eng::GameObject* shot = scene().Instantiate(*spawn, Vec3{at, 0}, eng::Quat::Euler({0, 0, facing}));
        shot->GetComponent<Bullet>()->SetEnabled(true);
        return shot;
    }
    eng::GameObject* Box(const std::string& name, const char* tag, int layer, Vec2 at, Vec2 size) {
        eng::GameObject* o = scene().CreateObject(name);
        o->tag = tag;
        o->layer = layer;
        o->transform().SetPosition({at, 0});
        o->AddComponent<eng::BoxCollider2D>(size);
        return o;
    }
    eng::GameObject* Zombie(Vec2 at) {
        eng::GameObject* z = scene().CreateObject("zombie(Clone)");
        z->tag = "Enemy";
        z->layer = layers::kEnemy;
        z->transform().SetPosition({at, 0});
        z->AddComponent<eng::Rigidbody2D>()->SetDrag(7);
        z->AddComponent<eng::CircleCollider2D>(0.3f);
        return z;
    }
    // Leaves out objects marked for destruction but still listed, which would otherwise count as
    // alive.
    int Count(const std::string& name) {
        int n = 0;
        scene().ForEach([&](eng::GameObject& o) { n += o.name == name && !o.destroyPending(); });
        return n;
    }

    eng::GameObject* spawn = nullptr;
    eng::GameObject* bloodTemplate = nullptr;
    eng::GameObject* sparksTemplate = nullptr;
};

TEST_F(Bullets, WithNothingAheadABulletLivesOneSecondAndFliesAboutTenUnits) {
    eng::GameObject* shot = Fire({0, 0});
    eng::Handle<eng::GameObject> h = shot;
    Frames(59);
    ASSERT_TRUE(h);
    EXPECT_NEAR(h->transform().position().x, 59.0f / 6.0f, 0.01f);
    EXPECT_NEAR(h->transform().position().y, 0, 1e-3f);
    // Frame 61 lies clearly past the one second of life, whichever way the rounding of the summed
    // frame times falls at frame 60.
    Frames(2);
    EXPECT_FALSE(h);
    EXPECT_EQ(Count("sparks(Clone)"), 0);
    EXPECT_EQ(Count("blood(Clone)"), 0);
}

TEST_F(Bullets, ItFliesAlongItsOwnDownAxis) {
    struct Case {
        float facing;
        Vec2 dir;
    };
    // Turning (0, -1) by the facing gives (sin, -cos): 90 gives (1, 0) and 270 gives (-1, 0).
    // Thirty frames are half a second, hence the 5 units below.
    const Case cases[] = {{0, {0, -1}}, {90, {1, 0}}, {180, {0, 1}}, {270, {-1, 0}}};
    for (const Case& c : cases) {
        eng::Handle<eng::GameObject> h = Fire({0, 0}, c.facing);
        Frames(30);
        ASSERT_TRUE(h);
        Vec2 p = h->transform().position().xy();
        EXPECT_NEAR(p.x, c.dir.x * 5, 0.05f) << c.facing;
        EXPECT_NEAR(p.y, c.dir.y * 5, 0.05f) << c.facing;
        engine().Destroy(h.get());
        Frames(1);
    }
}

TEST_F(Bullets, AZombieInFrontOfAWallDiesLeavingASplatAndNoSparks) {
    Box("wall", "MazePart", 8, {3.5f, 0}, {0.2f, 1.2f});
    // The zombie's circle begins at 2.7 and the wall at 3.4, so the bullet meets the zombie first.
    eng::Handle<eng::GameObject> zombie = Zombie({3.0f, 0});
    eng::Handle<eng::GameObject> shot = Fire({0, 0});
    Frames(30);
    EXPECT_FALSE(zombie);
    EXPECT_FALSE(shot);
    EXPECT_EQ(Count("blood(Clone)"), 1);
    EXPECT_EQ(Count("sparks(Clone)"), 0);
    eng::GameObject* splat = scene().Find("blood(Clone)");
    ASSERT_NE(splat, nullptr);
    // The splat belongs at the zombie's centre, 3.0, not where the bullet met the circle near 2.7.
    EXPECT_NEAR(splat->transform().position().x, 3.0f, 0.05f);
    EXPECT_EQ(splat->tag, "Blood");
}

TEST_F(Bullets, OneBulletKillsOneZombie) {
    eng::Handle<eng::GameObject> first = Zombie({2.0f, 0});
    eng::Handle<eng::GameObject> second = Zombie({4.0f, 0});
    Fire({0, 0});
    // Sixty frames are enough to pass both places, so the second zombie lives only because the
    // first hit ends the flight.
    Frames(60);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
}

TEST_F(Bullets, AWallStopsTheBulletWithSparks) {
    Box("wall", "MazePart", 8, {3.0f, 0}, {0.2f, 1.2f});
    eng::Handle<eng::GameObject> shot = Fire({0, 0});
    // The near face at 2.9 is reached after about 18 frames; the sparks are then some 12 frames
    // old, well inside their 30.
    Frames(30);
    EXPECT_FALSE(shot);
    EXPECT_EQ(Count("sparks(Clone)"), 1);
    eng::GameObject* sparks = scene().Find("sparks(Clone)");
    ASSERT_NE(sparks, nullptr);
    EXPECT_NEAR(sparks->transform().position().x, 2.9f, 0.2f);
    // The sparks go by themselves.
    Frames(40);
    EXPECT_EQ(Count("sparks(Clone)"), 0);
}

TEST_F(Bullets, ThingsABulletPasses) {
    // Neither an untagged object, nor a maze part on the zombies' layer (an item), nor an
    // on-screen control stops it; the wall behind them does.
    struct Case {
        const char* what;
        const char* tag;
        int layer;
    };
    // The gold item carries the wall's own tag, so of tag and layer only its layer, 11 against 8,
    // sets it apart.
    const Case cases[] = {{"crate", "Untagged", 0}, {"ItemGold(Clone)", "MazePart", 11}, {"ButtonShoot", "GameControl", 9},
                          {"ghost", "Untagged", 2}};
    for (const Case& c : cases) {
        eng::GameObject* thing = Box(c.what, c.tag, c.layer, {2.0f, 0}, {0.6f, 0.6f});
        eng::GameObject* wall = Box("wall", "MazePart", 8, {5.0f, 0}, {0.2f, 1.2f});
        eng::Handle<eng::GameObject> shot = Fire({0, 0});
        // 25 frames make about 4.2 units: past the thing, which ends at 2.3, and short of the wall
        // at 4.9.
        Frames(25);
        ASSERT_TRUE(shot) << c.what;
        EXPECT_GT(shot->transform().position().x, 2.5f) << c.what;
        Frames(20);
        EXPECT_FALSE(shot) << c.what;
        EXPECT_EQ(Count("sparks(Clone)"), 1) << c.what;
        for (eng::GameObject* o : {thing, wall}) engine().Destroy(o);
        // Sparks left over from this case would spoil the next one's count of exactly one.
        for (eng::GameObject* s : scene().FindAll("sparks(Clone)")) engine().Destroy(s);
        Frames(1);
    }
}

TEST_F(Bullets, AMuzzleInsideAWallStillHitsIt) {
    // The player pressed against a wall: the muzzle already lies inside it, and the
    // first step alone would carry the bullet out of its far side.
    Box("wall", "MazePart", 8, {0.1f, 0}, {0.2f, 1.2f});
    // The wall spans 0 to 0.2. One frame's flight would take the bullet from 0.05 to about 0.217,
    // already beyond it.
    eng::Handle<eng::GameObject> shot = Fire({0.05f, 0});
    Frames(2);
    EXPECT_FALSE(shot);
    EXPECT_EQ(Count("sparks(Clone)"), 1);
    EXPECT_LT(scene().Find("sparks(Clone)")->transform().position().x, 0.25f);
}

TEST_F(Bullets, ASlowFrameDoesNotCarryTheBulletThroughAThinWall) {
    Box("wall", "MazePart", 8, {1.0f, 0}, {0.05f, 1.2f});
    eng::Handle<eng::GameObject> shot = Fire({0, 0});
    // Stops as soon as the bullet is gone: running all ten frames would add up to 0.9 s, and the
    // sparks, which last 0.5 s, could vanish before they are counted.
    for (int i = 0; i < 10 && shot; ++i) engine().Frame(0.1f);  // a bullet step of a whole unit
    EXPECT_FALSE(shot);
    EXPECT_EQ(Count("sparks(Clone)"), 1);
}

TEST_F(Bullets, TheSpawnItselfNeverFlies) {
    eng::GameObject* holder = scene().CreateObject("player");
    // Instantiated directly, without Fire, so its Bullet stays disabled. The 120 frames are twice
    // a bullet's life: an active one would have moved and died.
    eng::GameObject* onPlayer = scene().Instantiate(*spawn, &holder->transform());
    Frames(120);
    EXPECT_EQ(onPlayer->transform().position(), Vec3{});
    EXPECT_FALSE(onPlayer->destroyPending());
}

}  // namespace
