// Zombies in the assembled game, driven by scripts as a player would.
//
// A zombie finds a player who stands still and the death dialog opens; a bullet fired
// down the corridor at a charging zombie kills it and leaves a splat.
//
// Set TW_ZOMBIE_SHOT to a PNG path to get a picture of the first chase (drawn offscreen).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "actors/Enemy.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptDriver.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdl/SdlRenderDevice.h"
#include "maze/MazeGenerator2d.h"
#include "scene/GameScene.h"
#include "scene/GameSystems.h"
#include "scene/ZombieTemplate.h"
#include "support/GameSceneTest.h"

namespace zombie_test {
namespace {

using eng::Vec2;

class ZombieScenario : public testing_support::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        eng::Random::Seed(kSeed);
        const char* shot = std::getenv("TW_ZOMBIE_SHOT");
        if (shot) shotPath_ = shot;
        eng::RenderDeviceOptions video;
        video.mode = shot ? eng::RenderDeviceOptions::Mode::Offscreen : eng::RenderDeviceOptions::Mode::Null;
        scene::GameDevices devices;
        devices.render = eng::SdlRenderDevice::Create(video);
        render_ = scene::AddGameSystems(engine(), std::move(devices)).render;
        scene::BuildGameScene(engine());
        // The game scene hands the generator its zombie template; a scene that does not
        // yet is given it here, as the game scene does.
        auto* gen = scene().Find("Main Camera")->GetComponent<MazeGenerator2d>();
        if (!gen->zombie) gen->zombie = scene::BuildZombieTemplate(scene());
        engine().StartScene();
    }
    void TearDown() override {
        driver_.reset();
        GameSceneTest::TearDown();
    }

    // Runs a script; fails the test with the script's message. One driver plays every
    // part of a test, so that a wait for a log line never matches a line it saw before.
    void Play(const std::string& text) {
        std::string error;
        auto script = eng::Script::Parse(text, error);
        ASSERT_TRUE(script) << error;
        if (!driver_)
            driver_ = std::make_unique<eng::ScriptDriver>(
                engine(), input(),
                eng::ScriptDriver::Hooks{[this] { engine().Frame(kDt); },
                                         [this](const std::string& path, std::string& err) {
                                             return render_->SaveScreenshot(path, err);
                                         }});
        auto result = driver_->Run(*script);
        ASSERT_TRUE(result.ok) << result.message;
    }

    // A hand-made 6 x 6 level: every zombie starts on the one interior cell more than 5
    // units from the entrance, and the player stands at the entrance.
    void StartLevel(int zombies) {
        std::string s = "frames 5\ntap ButtonSet\nseconds 0.5\n";
        for (int i = 0; i < zombies; ++i) s += "tap BtnZombieUp\n";
        s += "tap ButtonPlay\nwait-log \"game ready!\" 30\n";
        Play(s);
    }

    std::vector<Enemy*> Zombies() {
        std::vector<Enemy*> out;
        for (eng::GameObject* o : scene().FindGameObjectsWithTag("Enemy"))
            if (auto* e = o->GetComponent<Enemy>()) out.push_back(e);
        return out;
    }

    static Vec2 Pos(const eng::GameObject& o) { return o.transform().position().xy(); }

    static constexpr std::uint32_t kSeed = 7;
    static constexpr int kLevels = 8;
    eng::RenderSystem* render_ = nullptr;
    std::unique_ptr<eng::ScriptDriver> driver_;
    std::string shotPath_;
};

TEST_F(ZombieScenario, AZombieReachesAStandingPlayerAndTheDeathDialogOpens) {
    StartLevel(5);
    ASSERT_EQ(Zombies().size(), 5u);
    Play("wait-log \"player killed\" 300\n"
         "seconds 1\n"
         "expect DeathDialog Animation.clip PanelOn\n"
         "expect \"Main Camera\" MainControl.menu true\n"
         "expect \"Main Camera\" Control2D.final true\n");
    // The player lies on the layer no zombie looks at, and the chases are over.
    Play("seconds 2\n");
    for (Enemy* e : Zombies()) EXPECT_FALSE(e->chasing());
}

TEST_F(ZombieScenario, ABulletDownTheCorridorKillsTheChargingZombieAndLeavesASplat) {
    StartLevel(2);
    // Stand still until a zombie sights the player far enough down a corridor to turn
    // and shoot; one that comes round the corner next to the player wins, and the level
    // is played again.
    eng::GameObject* zombie = nullptr;
    Vec2 lookedAlong;
    for (int level = 0; level < kLevels && !zombie; ++level) {
        if (level > 0) Play("wait-log \"player killed\" 60\nseconds 1\ntap ButtonReplay\nwait-log \"game ready!\" 30\n");
        ASSERT_EQ(Zombies().size(), 2u);
        eng::GameObject* player = scene().FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        Enemy* seen = nullptr;
        for (int i = 0; i < static_cast<int>(240 / kDt) && !seen; ++i) {
            engine().Frame(kDt);
            for (Enemy* e : Zombies())
                if (e->chasing()) seen = e;
        }
        ASSERT_NE(seen, nullptr) << "no zombie came";
        if (Vec2::Distance(Pos(seen->gameObject()), Pos(*player)) > 1.5f) {
            zombie = &seen->gameObject();
            lookedAlong = seen->moveDir;
        }
    }
    ASSERT_NE(zombie, nullptr) << "every zombie sighted the player at arm's length";
    // It looked along an axis: the player turns to face it and fires down that corridor.
    const size_t logFrom = eng::Log::Lines().size();
    const eng::Handle<eng::GameObject> target = zombie;
    const Vec2 d = -lookedAlong;
    const char* pad = d.x > 0.5f ? "ButtonRight" : d.x < -0.5f ? "ButtonLeft" : d.y > 0.5f ? "ButtonUp" : "ButtonDown";
    Play(std::string("tap ") + pad + "\nseconds 0.3\n");
    if (!shotPath_.empty()) Play("screenshot " + shotPath_ + "\n");
    Play("tap ButtonShoot\nseconds 0.6\n");
    EXPECT_FALSE(target) << "the charging zombie is still there";
    EXPECT_EQ(Zombies().size(), 1u);
    eng::GameObject* splat = scene().FindWithTag("Blood");
    ASSERT_NE(splat, nullptr);
    EXPECT_EQ(splat->name, "blood(Clone)");
    EXPECT_LT(eng::Log::Find("player killed", logFrom), 0);
}

}  // namespace
}  // namespace zombie_test
