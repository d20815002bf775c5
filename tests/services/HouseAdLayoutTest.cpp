// The house banner in play: it never lies over an on-screen control or indicator, whatever
// the screen or the side of the pad.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/automation/Script.h"
#include "engine/automation/ScriptDriver.h"
#include "engine/core/Layers.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/sdl/SdlRenderDevice.h"
#include "engine/ui/UIRect.h"
#include "game/FlowLinks.h"
#include "game/Globals.h"
#include "platform/HouseAdNetwork.h"
#include "scene/GameScene.h"
#include "scene/GameSystems.h"
#include "scene/HouseAdScene.h"
#include "services/AdmobScript.h"
#include "support/TestEngine.h"
#include "text/Localizer.h"

namespace {

struct Layout {
    int width, height;
    int runButtonSide;
};
// GoogleTest finds this function by the type of its argument and uses it to describe the parameter
// when a test fails.
void PrintTo(const Layout& l, std::ostream* os) {
    *os << l.width << " x " << l.height << ", run button " << (l.runButtonSide ? "right" : "left");
}

class HouseAdLayoutTest : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        // The log outlives a single test. Old lines have to go, or a wait-log step could be met by
        // an event of the run before.
        eng::Log::Clear();
        eng::Application::SetDataFolder(data_.path());
        eng::Prefs::Open(data_.path());
        // A fixed seed gives every run of a layout the same draws, so a failure can be repeated.
        eng::Random::Seed(3);
        FlowLinks::Reset();
        Globals::ResetRuntimeState();
        Localizer::ResetState();
        AdmobScript::ResetStatics();
        eng::Prefs::SetInt("showAdBar", 100);  // offline, so the stored value decides: a banner every time
        // Stored before the scene is built and started, so the controls are laid out for this side
        // from the beginning.
        eng::Prefs::SetInt("RunButtonSide", GetParam().runButtonSide);
        eng::EngineConfig config;
        config.screenWidth = GetParam().width;
        config.screenHeight = GetParam().height;
        engine_ = std::make_unique<eng::Engine>(config);
        scene::GameDevices devices;
        eng::RenderDeviceOptions video;
        // The software renderer, for its text rasterizer: labels are measured as drawn.
        video.mode = eng::RenderDeviceOptions::Mode::Offscreen;
        video.width = GetParam().width;
        video.height = GetParam().height;
        devices.render = eng::SdlRenderDevice::Create(video);
        auto systems = scene::AddGameSystems(*engine_, std::move(devices));
        input_ = systems.input;
        render_ = systems.render;
        scene::BuildGameScene(*engine_);
        platform::HouseAdOptions ads;
        // The network needs the built scene for its ad objects and has to be in place before
        // StartScene, since the ad component asks for its first banner while starting.
        engine_->AddSystem<platform::HouseAdNetwork>(ads, scene::BuildHouseAds(engine_->scene()));
        engine_->StartScene();
    }
    void TearDown() override {
        // The engine goes first: its objects may still use the shared state and the stored values
        // while they are destroyed, so these are reset and closed after it.
        engine_.reset();
        FlowLinks::Reset();
        Localizer::ResetState();
        AdmobScript::ResetStatics();
        eng::Prefs::Close();
        eng::Physics2D::ResetSettings();
    }
    void Play(const std::string& text) {
        std::string error;
        auto script = eng::Script::Parse(text, error);
        // A failed ASSERT leaves this function only. The calling test goes on, so the first
        // message is the one to read when a script step fails.
        ASSERT_TRUE(script) << error;
        eng::ScriptDriver driver(*engine_, *input_,
                                 eng::ScriptDriver::Hooks{[this] { engine_->Frame(1.0f / 60); },
                                                          [](const std::string&, std::string&) { return false; }});
        auto result = driver.Run(*script);
        ASSERT_TRUE(result.ok) << result.message;
    }

    testing_support::TempFolder data_;
    std::unique_ptr<eng::Engine> engine_;
    eng::InputSystem* input_ = nullptr;
    eng::RenderSystem* render_ = nullptr;
};

// Screen boxes of the shown renderers that `pick` chooses, apart from the banner's box;
// returns how many were looked at.
template <class Pick>
int ExpectClearOf(const eng::UIBox& box, eng::RenderSystem& render, Pick pick) {
    // Renderers report their bounds in world units and the banner's box is on the screen, so the
    // camera brings both into the same space before they are compared.
    eng::Camera* cam = eng::Camera::main();
    int seen = 0;
    for (eng::Renderer* r : eng::Renderer::All()) {
        eng::GameObject& o = r->gameObject();
        eng::RenderContext ctx;
        // A text's bounds depend on the size of its glyphs, so the device's rasterizer is handed
        // over for measuring.
        ctx.text = render.device().textRasterizer();
        eng::Bounds2D b;
        // The bounds are asked for last because b is filled by that call; a renderer that has none
        // is passed over and not counted.
        if (!pick(*r) || !r->isVisible() || !r->WorldBounds(ctx, b)) continue;
        const eng::Vec3 lo = cam->WorldToScreenPoint({b.min.x, b.min.y, 0});
        const eng::Vec3 hi = cam->WorldToScreenPoint({b.max.x, b.max.y, 0});
        // Two boxes are apart when one ends before the other begins on at least one axis. Touching
        // edges count as apart: a label ending at x = 100 is clear of a banner starting at 100.
        const bool apart = hi.x <= box.min.x || lo.x >= box.max.x || hi.y <= box.min.y || lo.y >= box.max.y;
        // EXPECT goes on after a failure, so one run names each renderer under the banner. ASSERT
        // could not be used here anyway, as the function returns a value.
        EXPECT_TRUE(apart) << o.name << " at (" << lo.x << ", " << lo.y << ")-(" << hi.x << ", " << hi.y
                           << ") lies under the banner (" << box.min.x << ", " << box.min.y << ")-(" << box.max.x
                           << ", " << box.max.y << ")";
        ++seen;
    }
    // The count lets the caller demand a minimum; a pick that matched nothing would otherwise pass
    // without checking anything.
    return seen;
}

TEST_P(HouseAdLayoutTest, TheBannerLeavesTheMainScreensTextsAndEveryControlInPlayInSight) {
    // The second gives the banner's load time to finish before it is expected on the screen.
    Play("seconds 1\nexpect AdBanner active true\n");
    eng::GameObject* banner = engine_->scene().Find("AdBanner");
    ASSERT_NE(banner, nullptr);
    const eng::UIBox menuBox = banner->GetComponent<eng::UIRect>()->ScreenBox();
    // The main screen's texts: the title, the gold total and the level.
    const int texts = ExpectClearOf(menuBox, *render_, [](eng::Renderer& r) { return dynamic_cast<eng::TextMesh*>(&r); });
    EXPECT_GE(texts, 3);

    // A finger on the banner is the banner's: the world takes the back key still, not the
    // tap. The tap opens the banner's page, which takes the whole screen until closed.
    const eng::Vec2 at = menuBox.center();
    // The finger stays down at the end of this script, so the state in the middle of a touch can
    // be checked: the pointer is taken, the screen is not yet.
    Play("touch-down 0 " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nframes 1\n");
    ASSERT_NE(FlowLinks::promo, nullptr);
    EXPECT_TRUE(FlowLinks::promo->CoversPointer());
    EXPECT_FALSE(FlowLinks::promo->CoversScreen());
    Play("touch-up 0\nwait-log \"HandleAdOpened event received\" 1\n");
    EXPECT_TRUE(FlowLinks::promo->CoversScreen());
    EXPECT_TRUE(engine_->scene().Find("AdInterstitial")->activeInHierarchy());
    // The close button refuses for its first second, so the script waits 1.1 s before tapping it.
    Play("seconds 1.1\ntap ButtonAdClose\nwait-log \"HandleAdClosed event received\" 1\n"
         "expect AdInterstitial active false\nexpect AdBanner active true\n");
    EXPECT_FALSE(FlowLinks::promo->CoversScreen());

    Play("tap ButtonPlay\nwait-log \"game ready!\" 30\nseconds 1\n");
    ASSERT_TRUE(banner->activeInHierarchy()) << "the banner stays up in play";
    // Measured again in play, so the check does not rest on the banner having kept the place it
    // had on the main screen.
    const eng::UIBox box = banner->GetComponent<eng::UIRect>()->ScreenBox();
    // Every picture of the controls layer that shows: the buttons, their counters, the key.
    const int controls = ExpectClearOf(box, *render_, [](eng::Renderer& r) { return r.gameObject().layer == 9; });
    // Four pad buttons, shoot, flare, mark, pause and the key make nine; counters on the same
    // layer may add to that, hence a lower bound.
    EXPECT_GE(controls, 9) << "the pad's four buttons, shoot, flare, mark, the pause button and the key";
}

// The sizes run from 4:3 to 20:9, because the shape of the screen decides how near the controls
// come to the banner. 1280 x 720 and 1024 x 768 are tried with the run button on both sides, the
// other two with one side each.
INSTANTIATE_TEST_SUITE_P(Screens, HouseAdLayoutTest,
                         ::testing::Values(Layout{1280, 720, 0}, Layout{1280, 720, 1}, Layout{1024, 768, 0},
                                           Layout{1024, 768, 1}, Layout{2400, 1080, 0}, Layout{800, 480, 1}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so this
                             // builds names such as 1280x720_left and does not reuse the text of
                             // PrintTo, which has spaces and a comma.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    (info.param.runButtonSide ? "_right" : "_left");
                         });

}  // namespace
