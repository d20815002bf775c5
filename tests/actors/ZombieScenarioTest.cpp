// Zombies in the assembled game, driven by scripts as a player would: a zombie finds a
// player who stands still and the death dialog opens; a bullet fired down the corridor at
// a charging zombie kills it and leaves a splat.
//
// Set TW_ZOMBIE_SHOT to a PNG path to get a picture of the first chase (drawn offscreen).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "actors/Enemy.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptDriver.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdl/SdlRenderDevice.h"
#include "game/FlowLinks.h"
#include "game/Globals.h"
#include "maze/MazeGenerator2d.h"
#include "scene/GameScene.h"
#include "scene/ZombieTemplate.h"
#include "support/TestEngine.h"
#include "text/Localizer.h"

namespace zombie_test {
namespace {

using eng::Vec2;

class ZombieScenario : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FlowLinks::Reset();
        Globals::ResetRuntimeState();
        Localizer::ResetState();
        eng::AudioListener::SetVolume(1);
        eng::Random::Seed(std::getenv("ZS") ? std::atoi(std::getenv("ZS")) : kSeed);
        engine().AddSystem<eng::PhysicsSystem2D>();
        engine().AddSystem<eng::AnimationSystem>();
        engine().AddSystem<eng::AudioSystem>();
        const char* shot = std::getenv("TW_ZOMBIE_SHOT");
        if (shot) shotPath_ = shot;
        eng::RenderDeviceOptions video;
        video.mode = shot ? eng::RenderDeviceOptions::Mode::Offscreen : eng::RenderDeviceOptions::Mode::Null;
        render_ = engine().AddSystem<eng::RenderSystem>(eng::SdlRenderDevice::Create(video));
        scene::BuildGameScene(engine());
        // The game scene hands the generator its zombie template; a scene that does not
        // yet is given it here, as the game scene does.
        auto* gen = scene().Find("Main Camera")->GetComponent<MazeGenerator2d>();
        if (!gen->zombie) gen->zombie = scene::BuildZombieTemplate(scene());
        engine().StartScene();
    }
    void TearDown() override {
        FlowLinks::Reset();
        Localizer::ResetState();
        EngineTest::TearDown();
    }

    // Runs a script; fails the test with the script's message.
    void Play(const std::string& text) {
        std::string error;
        auto script = eng::Script::Parse(text, error);
        ASSERT_TRUE(script) << error;
        eng::ScriptDriver driver(engine(), input(), {[&] { engine().Frame(kDt); },
                                                     [&](const std::string& path, std::string& err) {
                                                         return render_->SaveScreenshot(path, err);
                                                     }});
        auto result = driver.Run(*script);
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

    static constexpr std::uint32_t kSeed = 7;
    eng::RenderSystem* render_ = nullptr;
    std::string shotPath_;
};

TEST_F(ZombieScenario, AZombieReachesAStandingPlayerAndTheDeathDialogOpens) {
    StartLevel(3);
    ASSERT_EQ(Zombies().size(), 3u);
    Play("wait-log \"player killed\" 240\n"
         "seconds 1\n"
         "expect DeathDialog Animation.clip PanelOn\n"
         "expect \"Main Camera\" MainControl.menu true\n"
         "expect \"Main Camera\" Control2D.final true\n");
    // The player lies on the layer no zombie looks at, and the chases are over.
    Play("seconds 2\n");
    for (Enemy* e : Zombies()) EXPECT_FALSE(e->chasing());
}

TEST_F(ZombieScenario, ABulletDownTheCorridorKillsTheChargingZombieAndLeavesASplat) {
    StartLevel(1);
    ASSERT_EQ(Zombies().size(), 1u);
    Enemy* zombie = Zombies().front();
    eng::GameObject* player = scene().FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    // Stand still until the zombie sights the player down a corridor.
    ASSERT_TRUE([&] {
        for (int i = 0; i < static_cast<int>(240 / kDt); ++i) {
            if (zombie->chasing()) return true;
            engine().Frame(kDt);
            if (std::getenv("ZTRACE") && i % 60 == 0) std::printf("t=%.0f z=(%.2f %.2f) dir=(%.0f %.0f) p=(%.2f %.2f)\n", eng::Time::time(), zombie->transform().position().x, zombie->transform().position().y, zombie->moveDir.x, zombie->moveDir.y, player->transform().position().x, player->transform().position().y);
        }
        return false;
    }()) << "no zombie came";
    const Vec2 toZombie = zombie->transform().position().xy() - player->transform().position().xy();
    std::printf("sighted at %.2f after %.1f s\n", toZombie.Length(), eng::Time::time());
    ASSERT_GT(toZombie.Length(), 1.5f) << "sighted too close to turn and shoot";
    if (!shotPath_.empty()) Play("frames 1\nscreenshot " + shotPath_ + "\n");
    // The zombie looked along an axis; the player turns to face it and fires.
    const Vec2 d = -zombie->moveDir;
    const char* pad = d.x > 0.5f ? "ButtonRight" : d.x < -0.5f ? "ButtonLeft" : d.y > 0.5f ? "ButtonUp" : "ButtonDown";
    Play(std::string("tap ") + pad + "\nseconds 0.3\ntap ButtonShoot\nseconds 0.6\n");
    EXPECT_TRUE(Zombies().empty());
    eng::GameObject* splat = scene().FindWithTag("Blood");
    ASSERT_NE(splat, nullptr);
    EXPECT_EQ(splat->name, "blood(Clone)");
    EXPECT_FALSE(eng::Log::Contains("player killed"));
}

}  // namespace
}  // namespace zombie_test
