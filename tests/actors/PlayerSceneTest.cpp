// The player's scene data: the names, tags, layers, clips and parts the game's code relies on.
#include <set>

#include "actors/Bullet.h"
#include "actors/Control2D.h"
#include "actors/FlareFlight.h"
#include "actors/FlyText.h"
#include "actors/KillMe.h"
#include "actors/PlayerEvent.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/Lighting2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "maze/MazeGenerator2d.h"
#include "platform/GameLayers.h"
#include "scene/GameScene.h"
#include "scene/PlayerScene.h"
#include "support/CameraRig.h"
#include "support/TestEngine.h"

namespace {

using eng::GameObject;

// Builds the player's part of the scene on a bare camera rig and checks what came out of it. SetUp
// runs the builder on the camera; the tests then follow two roads into the result, the
// controller's wiring for the player, buttons, sounds and effects, and the maze generator for the
// items and the key. Most tests read the templates and settings without running a frame. The last
// two add the physics system, start the scene, make live copies of templates and step frames. In
// those the system goes in before the scene starts.
class PlayerSceneData : public testing_support::EngineTest {
protected:
    // The generator has to be on the camera before BuildPlayerScene runs: the builder is handed
    // just the camera, and the item tests read the templates from this generator afterwards.
    void SetUp() override {
        EngineTest::SetUp();
        scene::SetupLayers();
        camera = testing_support::MakeCameraRig(scene()).object;
        maze = camera->AddComponent<MazeGenerator2d>();
        scene::BuildPlayerScene(*camera);
        // The builder adds the controller, so it can be looked up only after the build. The first
        // test checks that the lookup found one.
        pc = camera->GetComponent<Control2D>();
    }
    // Gives nullptr for a missing child, so that a test can stop at an ASSERT instead of reaching
    // through a null transform.
    static GameObject* Child(GameObject& parent, const std::string& name) {
        eng::Transform* t = parent.transform().Find(name);
        return t ? &t->gameObject() : nullptr;
    }
    // False both when the object has no Animation at all and when it has one without this clip.
    static bool HasClip(GameObject& o, const char* clip) {
        auto* a = o.GetComponent<eng::Animation>();
        return a && a->GetClip(clip);
    }
    GameObject* camera = nullptr;
    MazeGenerator2d* maze = nullptr;
    Control2D* pc = nullptr;
};

TEST_F(PlayerSceneData, TheControllerWaitsDisabledWithItsTunablesAndSounds) {
    ASSERT_NE(pc, nullptr);
    // The controller is built switched off, so something else has to enable it before play begins.
    EXPECT_FALSE(pc->enabled());
    EXPECT_GT(pc->speed, 0);
    EXPECT_GT(pc->cameraSmooth, 0);
    // Walks the handles by address. The ASSERT stops the test at an unset handle before it is
    // followed, and a clip with no frames counts as missing too.
    for (auto* s : {&pc->wiring().fire, &pc->wiring().noammo, &pc->wiring().running, &pc->wiring().playerDeadSound, &pc->wiring().playerDeadMusic, &pc->wiring().doorOpen,
                    &pc->wiring().doorClose, &pc->wiring().pickUpSound}) {
        ASSERT_TRUE(*s);
        EXPECT_TRUE((*s)->clip && (*s)->clip->frames() > 0);
    }
    EXPECT_TRUE(pc->wiring().running->loop);
    EXPECT_FALSE(pc->wiring().playerDeadMusic->loop) << "a sting, so it never runs on into the next level";
    // The darkness sits on the camera and must exist already at build time, though switched off.
    auto* dark = camera->GetComponent<eng::Lighting2D>();
    ASSERT_NE(dark, nullptr);
    EXPECT_FALSE(dark->enabled()) << "the menu is lit";
}

TEST_F(PlayerSceneData, ThePlayerTemplate) {
    ASSERT_TRUE(pc->wiring().playerTemplate);
    GameObject& p = *pc->wiring().playerTemplate;
    // Being a template, this object is a pattern for Instantiate; the walking test below makes its
    // player from it.
    EXPECT_TRUE(p.isTemplate());
    EXPECT_EQ(p.tag, "Player");
    EXPECT_EQ(p.layer, layers::kPlayer);
    auto* body = p.GetComponent<eng::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_GT(body->drag(), 0);
    EXPECT_NE(p.GetComponent<eng::Collider2D>(), nullptr);
    // A solid collider, not a trigger: a trigger would report the walls and let the player pass
    // through them.
    EXPECT_FALSE(p.GetComponent<eng::Collider2D>()->isTrigger());
    EXPECT_NE(p.GetComponent<PlayerEvent>(), nullptr);
    EXPECT_TRUE(HasClip(p, "PlayerWalk"));
    EXPECT_TRUE(HasClip(p, "PlayerShoot"));
    // The light may hang on the player or on a part below it; the search covers both.
    EXPECT_NE(p.GetComponentInChildren<eng::Light2D>(), nullptr);

    GameObject* spawn = Child(p, "bullet");
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(spawn->tag, "Bullet");
    auto* b = spawn->GetComponent<Bullet>();
    ASSERT_NE(b, nullptr);
    // The Bullet on this child is off, so it does not behave as a shot while it merely hangs under
    // the player.
    EXPECT_FALSE(b->enabled());
    ASSERT_TRUE(b->blood);
    EXPECT_EQ(b->blood->tag, "Blood");
    ASSERT_TRUE(b->sparks);
    // KillMe ends its object once the delay is over, so the delay must be above zero for the
    // sparks to be seen.
    EXPECT_GT(b->sparks->GetComponent<KillMe>()->delay, 0);
    EXPECT_LT(spawn->transform().localPosition().y, -0.3f) << "the muzzle looks along -y, outside the body";
    EXPECT_EQ(spawn->GetComponent<eng::Collider2D>(), nullptr) << "a bullet only casts rays";

    GameObject* flash = Child(p, "MuzzleFlash");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->tag, "Shoot");
    ASSERT_NE(flash->GetComponent<eng::ParticleSystem>(), nullptr);
    // With playOnAwake set, the flash would go off as soon as a player is created, without a shot.
    EXPECT_FALSE(flash->GetComponent<eng::ParticleSystem>()->settings.playOnAwake);
}

TEST_F(PlayerSceneData, TheOnScreenControls) {
    struct Control {
        const char* name;
        bool tagged;
        int count;  // pad buttons once, action buttons in both groups
    };
    // The pad buttons and the menu button exist once, the three action buttons twice, once in the
    // left and once in the right group. Just the menu button goes without the GameControl tag.
    const Control controls[] = {{"ButtonUp", true, 1},    {"ButtonDown", true, 1},   {"ButtonLeft", true, 1},
                                {"ButtonRight", true, 1}, {"ButtonShoot", true, 2},  {"ButtonLight", true, 2},
                                {"ButtonMark", true, 2},  {"ButtonOpenMenu", false, 1}};
    for (const Control& c : controls) {
        // Names repeat between the two action groups, so every match is collected; a search for
        // one object would miss a missing twin.
        auto all = scene().FindAll(c.name, true);
        ASSERT_EQ(static_cast<int>(all.size()), c.count) << c.name;
        for (GameObject* o : all) {
            EXPECT_EQ(o->layer, layers::kControls) << c.name;
            EXPECT_EQ(o->CompareTag("GameControl"), c.tagged) << c.name;
            EXPECT_NE(o->GetComponent<eng::Collider2D>(), nullptr) << c.name;
            // Being below the camera in the hierarchy, the buttons move along with the view.
            EXPECT_TRUE(o->transform().IsChildOf(&camera->transform())) << c.name;
            // Each button carries all four clips, whatever its kind, so playing any of them by
            // name works on any button.
            for (const char* clip : {"ButtonOn", "ButtonOff", "ShootButton", "SimpleButton"})
                EXPECT_TRUE(HasClip(*o, clip)) << c.name << " " << clip;
        }
    }
    EXPECT_EQ(pc->wiring().control->name, "Control");
    EXPECT_EQ(pc->wiring().menuBtn->name, "ButtonOpenMenu");
    for (const char* tag : {"AmmoCountText", "LightCountText", "MarkCountText"}) {
        int labels = 0;
        // An object counts when it has both the tag and a TextMesh. The condition adds 0 or 1, so
        // a tagged object without text leaves the sum short of 2.
        scene().ForEach([&](GameObject& o) { labels += o.CompareTag(tag) && o.GetComponent<eng::TextMesh>(); });
        EXPECT_EQ(labels, 2) << tag << ": one on each action group";
    }
    ASSERT_TRUE(pc->wiring().buble);
    EXPECT_TRUE(HasClip(*pc->wiring().buble, "Buble"));
    EXPECT_NE(pc->wiring().buble->GetComponentInChildren<eng::TextMesh>(true), nullptr);
    // Built hidden, as after a return to the menu.
    for (auto* h : {&pc->wiring().control, &pc->wiring().actionBtnLeft, &pc->wiring().actionBtnRight, &pc->wiring().menuBtn})
        EXPECT_EQ((*h)->transform().localPosition(), (eng::Vec3{0, -40, 0}));
}

TEST_F(PlayerSceneData, TheItemsAndTheKey) {
    std::set<std::string> names;
    // Collecting the names in a set makes the order of the templates, and any repeats among them,
    // irrelevant.
    for (const auto& item : maze->itemTemplates) names.insert(item->name);
    // The sets must match exactly: an item added to the scene has to be added here as well.
    EXPECT_EQ(names, (std::set<std::string>{"ItemGold", "ItemGold1", "ItemAmmo", "ItemRocket"}));
    ASSERT_TRUE(maze->keyTemplate);
    EXPECT_EQ(maze->keyTemplate->name, "ItemKey");
    std::vector<GameObject*> all;
    for (const auto& item : maze->itemTemplates) all.push_back(item.get());
    // The key is kept apart from the items in the generator but has to meet the same rules, so it
    // joins the list for the checks below.
    all.push_back(maze->keyTemplate.get());
    for (GameObject* item : all) {
        EXPECT_EQ(item->tag, "MazePart") << item->name;
        EXPECT_EQ(item->layer, layers::kEnemy) << item->name << ": bullets fly past maze parts on the zombies' layer";
        ASSERT_NE(item->GetComponent<eng::Collider2D>(), nullptr);
        // Triggers report the player's touch without blocking the way.
        EXPECT_TRUE(item->GetComponent<eng::Collider2D>()->isTrigger()) << item->name;
        EXPECT_NE(item->GetComponent<eng::SpriteRenderer>(), nullptr) << item->name;
        EXPECT_NE(item->GetComponent<eng::ParticleSystem>(), nullptr) << item->name;
    }
}

TEST_F(PlayerSceneData, TheShortLivedTemplates) {
    // Each handle is asserted before it is followed, so an unset template ends the test with a
    // message and not with a crash.
    ASSERT_TRUE(pc->wiring().lightRocket);
    EXPECT_NE(pc->wiring().lightRocket->GetComponent<FlareFlight>(), nullptr);
    EXPECT_NE(pc->wiring().lightRocket->GetComponent<eng::Light2D>(), nullptr);
    ASSERT_TRUE(pc->wiring().mark);
    EXPECT_EQ(pc->wiring().mark->tag, "MazePart") << "marks go with their level";
    ASSERT_TRUE(pc->wiring().flyTextTemplate);
    EXPECT_NE(pc->wiring().flyTextTemplate->GetComponent<FlyText>(), nullptr);
    EXPECT_NE(pc->wiring().flyTextTemplate->GetComponent<eng::TextMesh>(), nullptr);
}

TEST_F(PlayerSceneData, LayerRules) {
    using namespace layers;
    const int ignoreRaycast = eng::Layers::kIgnoreRaycast;
    // The list includes kControls itself, so buttons do not collide with one another either.
    for (int layer : {0, ignoreRaycast, kWalls, kControls, kPlayer, kEnemy})
        EXPECT_FALSE(eng::Physics2D::LayersCollide(kControls, layer)) << layer;
    EXPECT_TRUE(eng::Physics2D::LayersCollide(kPlayer, kWalls));      // the player and the walls
    EXPECT_TRUE(eng::Physics2D::LayersCollide(kPlayer, kEnemy));      // the player, zombies and items
    EXPECT_TRUE(eng::Physics2D::LayersCollide(ignoreRaycast, kWalls));  // flares bounce off walls
    // These two checks use plain numbers, so they do not follow along if the layer constants
    // change.
    EXPECT_FALSE(eng::Physics2D::LayersCollide(2, 10));  // and pass the player
    EXPECT_FALSE(eng::Physics2D::LayersCollide(2, 11));
    // The menu and dialog buttons ("Default") are in no body's way.
    for (int layer : {0, ignoreRaycast, kWalls, kControls, kPlayer, kEnemy})
        EXPECT_FALSE(eng::Physics2D::LayersCollide(0, layer)) << layer;
    // The bullet's ray sees walls, zombies and items, but not the controls over the maze.
    EXPECT_TRUE(Bullet::HitMask() & layers::Bit(layers::kWalls));
    // HitMask has one bit per layer; a nonzero AND means that the ray sees that layer. Zombies and
    // items share kEnemy, so one bit covers both.
    EXPECT_TRUE(Bullet::HitMask() & layers::Bit(layers::kEnemy));
    EXPECT_FALSE(Bullet::HitMask() & layers::Bit(layers::kControls));
    // Flares are on this layer, so one lying in a corridor does not stop a bullet.
    EXPECT_FALSE(Bullet::HitMask() & layers::Bit(eng::Layers::kIgnoreRaycast));
}

// A dialog waiting off screen below the camera lies over the maze: the player walks
// through its buttons, and a tap still finds them.
TEST_F(PlayerSceneData, ButtonsOffScreenAreTappedButNotBumpedInto) {
    engine().AddSystem<eng::PhysicsSystem2D>();
    engine().StartScene();
    GameObject* button = scene().CreateObject("ButtonMenu", &camera->transform());
    button->transform().SetLocalPosition({0, -8, 10});
    // The box is 3.6 wide and 1 high, so it reaches half a unit above and below the button's
    // middle.
    button->AddComponent<eng::BoxCollider2D>(eng::Vec2{3.6f, 1});
    const eng::Vec2 at = button->transform().position().xy();
    // Starts two units below the button's middle, clear of the box, and straight under it so that
    // the path upward leads through it.
    GameObject* player = scene().Instantiate(*pc->wiring().playerTemplate, {at.x, at.y - 2, 0}, eng::Quat::Identity());
    auto* body = player->GetComponent<eng::Rigidbody2D>();
    body->SetGravityScale(0);
    for (int i = 0; i < 120; ++i) {
        // The speed is set anew each frame because the body's drag would otherwise slow it. At 3
        // units a second, 120 frames (2 s) make about 6 units: from 2 below the button to about 4
        // above, well past the limit of 2.
        body->SetVelocity({0, 3});
        Frames(1);
    }
    EXPECT_GT(player->transform().position().y, at.y + 2) << "walked through the button";
    // A ray of zero length asks what lies at this one point, as a tap does. The player has moved
    // on by now, so the button is what should be found.
    eng::RaycastHit2D tap = eng::Physics2D::Raycast(at, {0, 0}, 0);
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap.collider->gameObject().name, "ButtonMenu");
}

// A flare fired into an empty world: it slides off along its +x axis, slows to a stop a
// few cells on, burns, dies down and goes.
TEST_F(PlayerSceneData, AFlareFliesBurnsAndBurnsOut) {
    engine().AddSystem<eng::PhysicsSystem2D>();
    engine().StartScene();
    // A quarter turn about z points the flare's +x axis along the world's +y. That is why x should
    // stay near 0 below while y grows.
    GameObject* f = scene().Instantiate(*pc->wiring().lightRocket, {0, 0, 0}, eng::Quat::Euler({0, 0, 90}));
    // The flare destroys itself during the test. The handle turns false then, while the plain
    // pointers f and flight must no longer be used.
    eng::Handle<GameObject> h = f;
    auto* flight = f->GetComponent<FlareFlight>();
    const float life = flight->burnTime + flight->fadeTime;
    Frames(120);
    eng::Vec3 p = f->transform().position();
    EXPECT_NEAR(p.x, 0, 0.05f);
    EXPECT_GT(p.y, 2.0f);
    EXPECT_LT(p.y, 5.0f);
    // One more second: a flare still sliding would move further than the 0.2 allowed.
    Frames(60);
    EXPECT_NEAR(f->transform().position().y, p.y, 0.2f) << "at rest";
    // The brightness after 180 frames is the yardstick for the fade, which must not rise above it.
    float full = f->GetComponent<eng::Light2D>()->intensity;
    // Starts at 180 because 120 + 60 frames have already run. The limit of 1200 frames, 20
    // seconds, ends the loop if the flare never goes.
    int frames = 180;
    while (h && frames < 60 * 20) {
        Frames(1);
        ++frames;
        // The handle is tested again because the frame just run may have removed the flare, and
        // flight with it; the && keeps flight from being read then.
        if (h && flight->age > flight->burnTime) {
            EXPECT_LE(h->GetComponent<eng::Light2D>()->intensity, full);
        }
    }
    EXPECT_FALSE(h);
    // At 60 frames a second, the tolerance of 0.1 s allows six frames either way.
    EXPECT_NEAR(frames / 60.0f, life, 0.1f);
}

}  // namespace
