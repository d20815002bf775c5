// A small flow scene for the flow controller's tests: camera with the three controllers,
// the menu layer, five dialogs, value labels, stars, a click and tap helpers.
#pragma once

#include <string>

#include "actors/Control2D.h"
#include "actors/Rewire.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/TextHolder.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/render/Camera.h"
#include "game/FlowLinks.h"
#include "game/Globals.h"
#include "game/MainControl.h"
#include "game/Panel.h"
#include "maze/MazeGenerator2d.h"
#include "scene/FlowClips.h"
#include "scene/GameSystems.h"
#include "support/CameraRig.h"
#include "support/TestEngine.h"
#include "text/Localizer.h"

namespace flow_test {

// A plain text component, standing in for the renderer's text mesh.
class TestLabel : public eng::Component, public eng::TextHolder {
    TW_COMPONENT(TestLabel)
public:
    const std::string& text() const override { return text_; }
    void SetText(std::string t) override { text_ = std::move(t); }

private:
    std::string text_;
};

// A menu controller stand-in with a state the test sets.
class StandInMenu : public MenuOverlay {
public:
    // In these tests only 0 lets taps and the back key through; 1 and 3 make the flow controller
    // hold them back.
    int state = 0;
    bool canClick = true;
    int scoreShown = 0;
    int quitShown = 0;
    int menuState() const override { return state; }
    bool clickable() const override { return canClick; }
    void SetMenuState(int s) override { state = s; }
    void ShowScore() override { ++scoreShown; }
    void ShowQuitScreen() override { ++quitShown; }
};

// Counts the calls and does nothing else, so a test can check how often the flow asked for an ad
// or a sign-out.
class StandInAds : public AdFront {
public:
    int interstitials = 0;
    int signOuts = 0;
    void ShowInterstitial() override { ++interstitials; }
    void SignOut() override { ++signOuts; }
};

// SetUp() readies the engine and the static state but creates no scene objects. Each test calls
// Build() itself, so it can first store preferences or texts that are read during creation. After
// that it drives the flow either through input (TapWorld, Key) or by calling MainControl directly,
// and lets game time pass with Frames() and Seconds().
class FlowTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The base goes first because the game systems are added to its engine further down.
        EngineTest::SetUp();
        // The links, globals, listener volume and localizer table are static and outlive a test,
        // so values left by an earlier test would leak into this one without these resets.
        FlowLinks::Reset();
        Globals::ResetRuntimeState();
        eng::AudioListener::SetVolume(1);
        scene::AddGameSystems(engine());
        Localizer::ResetState();
        // The assignment replaces the whole table. A test that needs another key, such as
        // LevelText, adds it after SetUp() and before Build().
        Localizer::dict = {{"YesText", "Yes"},         {"NoText", "No"},       {"SoundOnText", "On"},
                           {"SoundOffText", "Off"},    {"ButtonsText", "Pad"}, {"TiltText", "Tilt"},
                           {"FromRightText", "Right"}, {"FromLeftText", "Left"}};
    }
    void TearDown() override {
        FlowLinks::Reset();
        Localizer::ResetState();
        eng::AudioListener::SetVolume(1);
        EngineTest::TearDown();
    }

    // Builds the scene; call after setting preferences that the creation handlers read.
    void Build() {
        camera = testing_support::MakeCameraRig(scene()).object;
        music = camera->AddComponent<eng::AudioSource>();
        ambient = camera->AddComponent<eng::AudioSource>();
        click = camera->AddComponent<eng::AudioSource>();
        // A tenth of a second of quiet hum: sources play only with a clip.
        auto clip = eng::AudioClip::Make("hum", 1, 8000, std::vector<float>(800, 0.1f));
        // All three sources share the one clip: 800 samples at 8000 per second.
        for (eng::AudioSource* s : {music, ambient, click}) s->clip = clip;
        // Without looping, the short clip would run out and isPlaying() would turn false by
        // itself. The click stays a one-shot that tests count with playCount().
        music->loop = ambient->loop = true;
        maze = camera->AddComponent<MazeGenerator2d>();
        pc = camera->AddComponent<Control2D>();
        // The player controller gets the same music and ambient sources that the tests watch, so a
        // switch between the two shows up in the fixture's pointers.
        testing_support::Rewire(*pc, [&](Control2DWiring& w) {
            w.music = music;
            w.ambient = ambient;
        });
        mc = camera->AddComponent<MainControl>();
        mc->clickSound = click;

        menuGUI = scene().CreateObject("Menu GUI", &camera->transform());
        // This is the menu's shown position. Tests compare the local position with (0, 0, 10) to
        // see that the menu is on screen; hiding it raises y by 10.
        menuGUI->transform().SetLocalPosition({0, 0, 10});
        mc->menuGUI = menuGUI;
        // It has no parent, unlike the menu, so its local and world positions agree and a test may
        // check either for the hidden y of -10.
        controlGUI = scene().CreateObject("Control GUI");
        mc->controlGUI = controlGUI;
        titleObject = scene().CreateObject("Title", &camera->transform());
        mc->title = titleObject;

        mc->createMazeDialog = Dialog("CreateMazeDialog", false);
        mc->settingsDialog = Dialog("SettingsDialog", false);
        // The final dialog is the only one whose panel is marked final. Its closing must not
        // change the mode the way the closing of the others does.
        mc->finalDialog = Dialog("FinalDialog", true);
        mc->deathDialog = Dialog("DeathDialog", false);
        mc->questionDialog = Dialog("QuestionDialog", false);
        using Field = eng::Handle<eng::GameObject> MainControl::*;
        // Pointers to members let one loop give each of these text handles its own labelled
        // object, which Text() can read back.
        for (Field f : {&MainControl::sizeText, &MainControl::zombieText, &MainControl::flaresText,
                        &MainControl::markText, &MainControl::keyText, &MainControl::runButtonText,
                        &MainControl::controlText, &MainControl::soundText, &MainControl::gCountText,
                        &MainControl::gAllText, &MainControl::menuGoldText, &MainControl::menuLevelText}) {
            eng::GameObject* o = scene().CreateObject("Value");
            o->AddComponent<TestLabel>();
            mc->*f = o;
        }
        mc->star1 = Star("Star1");
        mc->star2 = Star("Star2");
        mc->star3 = Star("Star3");
        // The scene starts only after the references are set, because the creation handlers run
        // against them. The extra frame lets a test check the results right after Build().
        engine().StartScene();
        Frames(1);
    }

    eng::GameObject* Dialog(const char* name, bool final) {
        eng::GameObject* d = scene().CreateObject(name, &camera->transform());
        // Dialogs hang under the camera and start at the away position, the same place a closed
        // one returns to.
        d->transform().SetLocalPosition({0, scene::kPanelAway, 0});
        auto* anim = d->AddComponent<eng::Animation>();
        anim->AddClip(scene::PanelOnClip());
        anim->AddClip(scene::PanelOffClip());
        d->AddComponent<Panel>()->isFinalPanel = final;
        return d;
    }

    // The three stars carry identical clips, so tests tell the outcome by currentClip(): Zero for
    // a star that was reset or not won, otherwise the clip with the star's own number.
    eng::Animation* Star(const char* name) {
        eng::GameObject* s = scene().CreateObject(name);
        auto* anim = s->AddComponent<eng::Animation>();
        anim->AddClip(scene::ZeroClip());
        anim->AddClip(scene::StarClip("Star1", 0));
        anim->AddClip(scene::StarClip("Star2", 0.3f));
        anim->AddClip(scene::StarClip("Star3", 0.6f));
        anim->clip = "Star1";
        return anim;
    }

    // A tappable object: a 1 x 1 collider at world (x, y), in front of the maze at z.
    eng::GameObject* Button(const std::string& name, float x, float y, const char* tag = "Untagged",
                            bool animated = true, float z = -1) {
        eng::GameObject* b = scene().CreateObject(name);
        // The tag decides how a tap is treated: with a dialog open only GameControl colliders
        // react, while in menu mode such a collider runs its action without animation or click.
        b->tag = tag;
        // A lower z is nearer the camera, so where two buttons overlap, one at -6 is hit before
        // one at -1.
        b->transform().SetPosition({x, y, z});
        b->AddComponent<eng::BoxCollider2D>(eng::Vec2{1, 1});
        if (animated) b->AddComponent<eng::Animation>()->AddClip(scene::SimpleButtonClip());
        return b;
    }

    // Presses and releases the primary pointer over a world point.
    void TapWorld(float x, float y) {
        // Fingers work in screen coordinates. Converting through the main camera keeps the tap on
        // its target even after a test has moved the camera.
        eng::Vec3 p = eng::Camera::main()->WorldToScreenPoint({x, y, 0});
        // Press and release get a frame each so that both are seen. A tap therefore uses two
        // frames, which already count towards the 0.2 s wait of a tapped action.
        input().FingerDown(0, p.xy());
        Frames(1);
        input().FingerUp(0);
        Frames(1);
    }
    void Key(const char* key) {
        input().KeyDown(key);
        Frames(1);
        input().KeyUp(key);
        Frames(1);
    }
    // Runs frames for `seconds` of game time.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.999f)); }
    // Expects an object that carries a TestLabel, as the value objects made in Build() do.
    static std::string Text(const eng::Handle<eng::GameObject>& o) { return o->GetComponent<TestLabel>()->text(); }

    // These are null until Build() runs, and then point at objects and components of the scene.
    eng::GameObject* camera = nullptr;
    eng::GameObject* menuGUI = nullptr;
    eng::GameObject* controlGUI = nullptr;
    eng::GameObject* titleObject = nullptr;
    MainControl* mc = nullptr;
    Control2D* pc = nullptr;
    MazeGenerator2d* maze = nullptr;
    eng::AudioSource* music = nullptr;
    eng::AudioSource* ambient = nullptr;
    eng::AudioSource* click = nullptr;
};

}  // namespace flow_test
