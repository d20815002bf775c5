// Test rig for the player: camera with flow and player controllers, plain controls, a player.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/Bullet.h"
#include "actors/Control2D.h"
#include "actors/LevelStartDef.h"
#include "actors/PlayerEvent.h"
#include "actors/Rewire.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "game/MainControl.h"
#include "platform/GameLayers.h"
#include "scene/GameScene.h"
#include "scene/GameSystems.h"
#include "scene/PlayerScene.h"
#include "support/CameraRig.h"
#include "support/TestEngine.h"

namespace player_test {

// A clip that does nothing but exist, so that tests can see which one was asked for.
inline eng::AnimationClip Marker(const char* name, float length = 0.1f, eng::WrapMode wrap = eng::WrapMode::Once) {
    return eng::AnimationClip(name, length, wrap);
}

// SetUp builds the scene from the camera outwards: the two controllers go on it first, then
// sounds, controls, counters and the player template are made and each is written into the wiring
// of `pc`. Tests then call StartLevel to get a live player, and press controls through ScreenOf,
// Down and Tap. The pointers are plain and owned by the scene, so they are good only while their
// objects live.
class PlayerRig : public testing_support::EngineTest {
protected:
    // Written into the controller and into the template's body, so a test can work out expected
    // motion from these two numbers instead of from component defaults.
    static constexpr float kSpeed = 40.0f;
    static constexpr float kDrag = 12.0f;

    eng::GameObject* cameraObject = nullptr;
    eng::Camera* camera = nullptr;
    Control2D* pc = nullptr;
    MainControl* flow = nullptr;
    eng::GameObject* pad = nullptr;
    eng::GameObject* actionLeft = nullptr;
    eng::GameObject* actionRight = nullptr;
    eng::GameObject* menuButton = nullptr;
    eng::GameObject* questionDialog = nullptr;
    // Null until StartLevel, which points both this and `body` at the copy for the current level;
    // `playerTemplate` is the original and is not the one that plays.
    eng::GameObject* player = nullptr;
    eng::GameObject* playerTemplate = nullptr;
    eng::Rigidbody2D* body = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        scene::SetupLayers();
        scene::SetupPlayerCollisions();
        scene::AddGameSystems(engine());

        const testing_support::CameraRig rig = testing_support::MakeCameraRig(scene());
        cameraObject = rig.object;
        camera = rig.camera;
        camera->orthographicSize = 5;
        flow = cameraObject->AddComponent<MainControl>();
        pc = cameraObject->AddComponent<Control2D>();
        pc->speed = kSpeed;
        pc->cameraSmooth = 5;
        // The controller is switched off while the scene is put together, and no line of this rig
        // switches it back on directly.
        pc->SetEnabled(false);
        flow->SetMode(FlowMode::Play);
        questionDialog = scene().CreateObject("QuestionDialog");
        questionDialog->transform().SetLocalPosition({0, -12, 0});
        auto* qa = questionDialog->AddComponent<eng::Animation>();
        qa->AddClip(Marker("PanelOn"));
        qa->AddClip(Marker("PanelOff"));
        flow->questionDialog = questionDialog;

        // Each name must have its own branch in SoundField, because a name without one lands on
        // the pickup sound's field.
        for (const char* name : {"music", "ambient", "fire", "noammo", "running", "playerDeadSound",
                                 "playerDeadMusic", "doorOpen", "doorClose", "clickSound", "pickUpSound"})
            Sound(name);

        // The builders parent objects to `cameraObject` and rewire `pc`, so both must exist by
        // now. They run before StartScene so that the wiring is complete when the scene starts.
        BuildControls();
        BuildCounters();
        BuildPlayerTemplate();
        engine().StartScene();
    }

    // A silent source of one second, so that "is it playing" has an answer.
    void Sound(const std::string& name) {
        eng::GameObject* o = scene().CreateObject("Sound " + name, &cameraObject->transform());
        auto* s = o->AddComponent<eng::AudioSource>();
        // One channel, 8000 samples at 8000 per second: 8000 / 8000 = 1 second of zeros.
        s->clip = eng::AudioClip::Make(name, 1, 8000, std::vector<float>(8000, 0.0f));
        // Looping sources go on until stopped, while the others run out after their second, so a
        // test that waits longer than that sees a one-time sound as finished.
        s->loop = name == "running" || name == "ambient" || name == "music";
        // Rewire copies the whole wiring, changes this one field and hands everything back, so the
        // sounds set by earlier calls are kept.
        testing_support::Rewire(*pc, [&](Control2DWiring& w) { *SoundField(w, name) = s; });
    }
    // The result points into `w` itself and must be used while that wiring is alive, as Sound does
    // inside its change function. The last return takes every name not matched above it, so a
    // misspelt name would overwrite the pickup sound without an error.
    static eng::Handle<eng::AudioSource>* SoundField(Control2DWiring& w, const std::string& name) {
        if (name == "music") return &w.music;
        if (name == "ambient") return &w.ambient;
        if (name == "fire") return &w.fire;
        if (name == "noammo") return &w.noammo;
        if (name == "running") return &w.running;
        if (name == "playerDeadSound") return &w.playerDeadSound;
        if (name == "playerDeadMusic") return &w.playerDeadMusic;
        if (name == "doorOpen") return &w.doorOpen;
        if (name == "doorClose") return &w.doorClose;
        if (name == "clickSound") return &w.clickSound;
        return &w.pickUpSound;
    }

    // A control: a box on the controls layer under the camera, tagged, with its clips.
    eng::GameObject* Button(const std::string& name, eng::GameObject* parent, eng::Vec3 at, bool tagged = true) {
        // `parent` must not be null, and `at` is relative to it, so a control moves along with its
        // group and the camera.
        eng::GameObject* b = scene().CreateObject(name, &parent->transform());
        b->layer = layers::kControls;
        if (tagged) b->tag = "GameControl";
        b->transform().SetLocalPosition(at);
        b->AddComponent<eng::BoxCollider2D>(eng::Vec2{0.8f, 0.8f});
        auto* a = b->AddComponent<eng::Animation>();
        for (const char* clip : {"ButtonOn", "ButtonOff", "ShootButton", "SimpleButton"}) a->AddClip(Marker(clip));
        return b;
    }

    void BuildControls() {
        pad = scene().CreateObject("Control", &cameraObject->transform());
        Button("ButtonUp", pad, {0, 0.9f, 0});
        Button("ButtonDown", pad, {0, -0.9f, 0});
        Button("ButtonLeft", pad, {-0.9f, 0, 0});
        Button("ButtonRight", pad, {0.9f, 0, 0});
        // A pad part that is no button: the hub between the four.
        Button("PadHub", pad, {0, 0, 0});
        actionLeft = scene().CreateObject("ActionButtonsLeft", &cameraObject->transform());
        actionRight = scene().CreateObject("ActionButtonsRight", &cameraObject->transform());
        // Both groups hold the same three names at the same local places. A search by name
        // therefore meets the left group first, since it is created first; to reach a right-hand
        // button that way, the left group has to be out of the search.
        for (eng::GameObject* group : {actionLeft, actionRight}) {
            Button("ButtonShoot", group, {0, 0, 0});
            Button("ButtonLight", group, {1.0f, 0, 0});
            Button("ButtonMark", group, {0, 1.0f, 0});
        }
        // The one control made without the "GameControl" tag, so a search for that tag does not
        // return it; the controller gets it through the wiring instead.
        menuButton = Button("ButtonOpenMenu", cameraObject, {0, 0, 0}, false);
        testing_support::Rewire(*pc, [&](Control2DWiring& w) {
            w.control = pad;
            w.actionBtnLeft = actionLeft;
            w.actionBtnRight = actionRight;
            w.menuBtn = menuButton;
        });
    }

    void BuildCounters() {
        // The same string serves as object name and tag; Label looks the counter up by the tag.
        for (const char* tag : {"LightCountText", "AmmoCountText", "MarkCountText"}) {
            eng::GameObject* o = scene().CreateObject(tag, &cameraObject->transform());
            o->tag = tag;
            o->AddComponent<eng::TextMesh>();
        }
        eng::GameObject* buble = scene().CreateObject("Buble", &cameraObject->transform());
        buble->AddComponent<eng::Animation>()->AddClip(Marker("Buble"));
        scene().CreateObject("BubleText", &buble->transform())->AddComponent<eng::TextMesh>();
        // Only the parent is wired; its text is a child object and has to be found below it.
        testing_support::Rewire(*pc, [&](Control2DWiring& w) { w.buble = buble; });
    }

    void BuildPlayerTemplate() {
        playerTemplate = scene().CreateTemplate("Player");
        playerTemplate->tag = "Player";
        playerTemplate->layer = layers::kPlayer;
        auto* rb = playerTemplate->AddComponent<eng::Rigidbody2D>();
        // The drag is set from the rig's constant, and rotation is left free at this stage.
        rb->SetDrag(kDrag);
        rb->SetFreezeRotation(false);
        playerTemplate->AddComponent<eng::CircleCollider2D>(0.3f);
        auto* anim = playerTemplate->AddComponent<eng::Animation>();
        // Walking loops until something stops it, while the shot keeps Marker's default of playing
        // once and ends after 0.2 seconds.
        anim->AddClip(Marker("PlayerWalk", 0.5f, eng::WrapMode::Loop));
        anim->AddClip(Marker("PlayerShoot", 0.2f));
        playerTemplate->AddComponent<PlayerEvent>();
        eng::GameObject* spawn = scene().CreateTemplate("BulletSpawn", &playerTemplate->transform());
        spawn->tag = "Bullet";
        // The spawn point lies 0.45 from the centre and the body's circle has radius 0.3, so it is
        // 0.15 clear of the player's own collider.
        spawn->transform().SetLocalPosition({0, -0.45f, 0});
        // Copying the player copies this child too; with its Bullet switched off, it serves as a
        // place and not as a shot in flight.
        spawn->AddComponent<Bullet>()->SetEnabled(false);
        eng::GameObject* flash = scene().CreateTemplate("MuzzleFlash", &playerTemplate->transform());
        flash->tag = "Shoot";
        testing_support::Rewire(*pc, [&](Control2DWiring& w) { w.playerTemplate = playerTemplate; });
    }

    // What the flow hands over for a level at `at` in a maze of `size`: the player copied
    // there as the generator places it, and the flow to report to.
    LevelStartDef Def(int size = 10, eng::Vec2 at = {0, 0}, eng::Vec2 exit = {4.5f, -4.5f}) {
        LevelStartDef def;
        // The template is read from the wiring and not from `playerTemplate`, so a test that
        // rewires it gets its own choice, and with none wired `def.player` keeps its default.
        // Every call with a template puts a new player into the scene, even if the definition is
        // never used.
        if (eng::GameObject* t = pc->wiring().playerTemplate.get())
            def.player = scene().Instantiate(*t, eng::Vec3{at, 0}, eng::Quat::Identity());
        def.entrance = at;
        def.exit = exit;
        def.mazeSize = size;
        def.flow = flow;
        return def;
    }
    void StartLevel(int size = 10, eng::Vec2 at = {0, 0}, eng::Vec2 exit = {4.5f, -4.5f}) {
        StartLevel(Def(size, at, exit));
    }
    void StartLevel(const LevelStartDef& def) {
        // EnterLevel may give back no player, and then `body` is null as well. One frame is run so
        // that tests look at the level after its first update.
        player = pc->EnterLevel(def);
        body = player ? player->GetComponent<eng::Rigidbody2D>() : nullptr;
        Frames(1);
    }

    // Screen point of an active control by name (the first one in hierarchy order).
    eng::Vec2 ScreenOf(const std::string& name) {
        eng::GameObject* o = scene().Find(name);
        // A missing name fails the test but does not stop it; the caller goes on with the point
        // (0, 0).
        EXPECT_NE(o, nullptr) << name;
        if (!o) return {};
        // The point depends on where the camera is now, so it should be asked for just before the
        // press and not kept across frames.
        eng::Vec3 p = camera->WorldToScreenPoint(o->transform().position());
        return p.xy();
    }
    // Runs no frame and leaves the finger down, so the caller decides how long it is held and can
    // combine several fingers.
    void Down(int finger, const std::string& name) { input().FingerDown(finger, ScreenOf(name)); }
    void Tap(const std::string& name) {
        Down(0, name);
        // The frame between press and release lets the game see the finger down; the second frame
        // lets it handle the release. Finger 0 is used, so a test that holds a button during a tap
        // needs another number.
        Frames(1);
        input().FingerUp(0);
        Frames(1);
    }

    int CountNamed(const std::string& name) {
        int n = 0;
        scene().ForEach([&](eng::GameObject& o) {
            // Objects already marked for destruction can still be visited, so they are left out.
            // Names must match in full: "blood" does not count "blood(Clone)".
            if (o.name == name && !o.destroyPending()) ++n;
        });
        return n;
    }
    std::string Label(const char* tag) {
        eng::GameObject* o = scene().FindWithTag(tag);
        auto* t = o ? o->GetComponent<eng::TextMesh>() : nullptr;
        // The marker text tells a missing counter apart from one whose text is empty.
        return t ? t->text() : std::string("<none>");
    }
    // -1 means no source is there, 0 means a source that has not been played.
    static int Plays(const eng::Handle<eng::AudioSource>& s) { return s ? s->playCount() : -1; }
    // Needs a real object; AnimOf is the one that accepts a name with nothing behind it and
    // returns null.
    eng::Animation* Anim(eng::GameObject* o) { return o->GetComponent<eng::Animation>(); }
    eng::Animation* AnimOf(const std::string& name) {
        eng::GameObject* o = scene().Find(name);
        return o ? o->GetComponent<eng::Animation>() : nullptr;
    }
};

}  // namespace player_test
