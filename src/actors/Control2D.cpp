// The player controller: input, movement, camera, actions, controls, pickups, exit and death.
#include "actors/Control2D.h"

#include <nlohmann/json.hpp>
#include <string>

#include "actors/Bullet.h"
#include "actors/ControlLayout.h"
#include "actors/Facing.h"
#include "actors/LevelFlow.h"
#include "actors/LevelStartDef.h"
#include "actors/PlayerTunables.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/NamedOperations.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "platform/GameLayers.h"
#include "profile/Counter.h"
#include "text/Localizer.h"

namespace {

using eng::Vec2;
using eng::Vec3;

using P = PlayerTunables;
using L = ControlLayout;

// The on-screen controls sit on this layer; probes look for them alone.
constexpr std::uint32_t kControlsMask = layers::Bit(layers::kControls);

// The sound helpers skip a handle that is unset, so a scene that lacks one of the sounds still
// plays.
void PlaySound(const eng::Handle<eng::AudioSource>& s) {
    if (s) s->Play();
}
void StopSound(const eng::Handle<eng::AudioSource>& s) {
    if (s) s->Stop();
}
// False for an unset handle too, so a caller may use the handle directly once this has returned
// true, as EndLevel does with `ambient`.
bool SoundPlaying(const eng::Handle<eng::AudioSource>& s) { return s && s->isPlaying(); }

void ShowCount(const eng::Handle<eng::TextMesh>& label, int count) {
    if (label) label->SetText(std::to_string(count));
}

// Gives an empty handle when no object has the tag. ShowCount then does nothing, and the count
// itself goes on working without its label.
eng::Handle<eng::TextMesh> LabelWithTag(eng::Scene& scene, std::string_view tag) {
    eng::GameObject* o = scene.FindWithTag(tag);
    return o ? o->GetComponentInChildren<eng::TextMesh>() : nullptr;
}

// The object with `tag` below `root` (root included), depth first; nullptr when none.
eng::GameObject* FindTagBelow(eng::GameObject& root, std::string_view tag) {
    if (root.CompareTag(tag)) return &root;
    for (eng::Transform* child : root.transform().children())
        if (eng::GameObject* found = FindTagBelow(child->gameObject(), tag)) return found;
    return nullptr;
}

std::string LocalText(const std::string& key) { return Localizer::TextOf(key); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Level doors

void Control2D::Wire(const Control2DWiring& wiring) { static_cast<Control2DWiring&>(*this) = wiring; }

// Null when no flow is set or when the component is not a LevelFlow, so each caller tests the
// result before using it.
LevelFlow* Control2D::Flow() const { return dynamic_cast<LevelFlow*>(flow_.get()); }

// Two separate reasons hold play still: `freeze`, set here when the level is won or lost, and a
// pause kept by the flow. Input code should ask this method and not read `freeze` alone.
bool Control2D::frozen() const {
    const LevelFlow* flow = Flow();
    return freeze || (flow && flow->Paused());
}

// The order matters: PlaceControlGUI takes the body from `player`, and Initial works out the
// stocks from `handMade` and `mazeSize`, so all of them are set first. Returns null when the level
// definition has no player.
eng::GameObject* Control2D::EnterLevel(const LevelStartDef& def) {
    handMade = def.handMade;
    // A hand-made level brings its own stock of flares and marks. For other levels Initial
    // overwrites both counts with values drawn from the maze size.
    if (handMade) {
        lightRocketCount = def.flares;
        markCount = def.marks;
    }
    player = def.player;
    if (!player) eng::Log::Warning("Control2D: template playerTemplate unset, the level has no player");
    mazeSize = def.mazeSize;
    exitPos = def.exit;
    flow_ = dynamic_cast<eng::Component*>(def.flow);
    PlaceControlGUI(true);
    SetEnabled(true);
    Initial();
    return player.get();
}

// Stops the start bubble first, as its delay may still be running and it would otherwise pop up
// after the level. The music is started only if it is silent, so a tune already playing does not
// begin again.
void Control2D::EndLevel(bool toMainScreen) {
    StopCoroutine("ShowLevelBuble");
    if (toMainScreen) PlaceControlGUI(false);
    if (music && !music->isPlaying()) music->Play();
    if (SoundPlaying(ambient)) ambient->Stop();
    if (SoundPlaying(doorOpen)) doorOpen->Stop();
    SetEnabled(false);
}

void Control2D::PlayMenuMusic() { PlaySound(music); }

// ---------------------------------------------------------------------------------------
// Level start

void Control2D::Initial() {
    eng::Scene& scene = gameObject().scene();
    lightCountText = LabelWithTag(scene, "LightCountText");
    ammoText = LabelWithTag(scene, "AmmoCountText");
    markCountText = LabelWithTag(scene, "MarkCountText");

    itemsCollected = 0;
    // Counted once at the start. GoldAmount goes on using this number, so killing zombies does not
    // change what the items are worth.
    zombieCount = static_cast<int>(scene.FindGameObjectsWithTag("Enemy").size());

    StopSound(music);
    PlaySound(ambient);
    PlaySound(doorClose);

    // `key` has to be cleared before ShowKeyIcon runs below, or the icon would show the key of the
    // previous level as held.
    final = bubleOn = key = isKeyNeeded = freeze = false;

    if (!handMade) lightRocketCount = mazeSize / P::kCellsPerFlare;
    ShowCount(lightCountText, lightRocketCount);
    ammoCount = P::kFullAmmo;
    ShowCount(ammoText, ammoCount);
    if (!handMade) markCount = eng::RoundToInt(mazeSize * P::kMarksPerCell);
    ShowCount(markCountText, markCount);
    // Kept apart from `markCount`, which falls with each mark placed: GoldAmount divides by a
    // share of this number, so spending marks leaves the gold per item unchanged.
    startMarks = markCount;

    // Both ride on the player; looking below it first keeps a stray bullet copy of the
    // previous level (still tagged "Bullet" for its last moments) from being taken.
    eng::GameObject* flash = player ? FindTagBelow(*player, "Shoot") : nullptr;
    if (!flash) flash = scene.FindWithTag("Shoot");
    shootEffect = flash ? flash->GetComponentInChildren<eng::ParticleSystem>(true) : nullptr;
    eng::GameObject* spawn = player ? FindTagBelow(*player, "Bullet") : nullptr;
    bullet = spawn ? spawn : scene.FindWithTag("Bullet");

    markPos.clear();
    moveDir = Vec3{};
    goldCollected = 0;
    angle = 0;

    // A level needs a key exactly when a key item lies in it at the start. The name is that of the
    // spawned copy, and EnterInTrigger tests for the same one.
    isKeyNeeded = scene.Find("ItemKey(Clone)") != nullptr;
    ShowKeyIcon();

    // A level started before the last bubble's delay ran out would otherwise have two of these
    // routines waiting.
    StopCoroutine("ShowLevelBuble");
    StartCoroutine(ShowLevelBuble(), "ShowLevelBuble");
    // Final saves Counter::Next of this value, the same number that the start bubble shows, so the
    // saved progress is the number of the level last completed.
    curLevel = eng::Prefs::GetInt("ProgressLevel", 0);
    if (player) FollowCamera(eng::Time::deltaTime());
}

// ---------------------------------------------------------------------------------------
// Each frame: touches, the exit timer, the camera

void Control2D::Update() {
    if (eng::Input::GetKeyDown("escape")) PressPauseKey();
    ReadTouches();
    // The exit is tested once every `recalc` seconds, not each frame. The counter is set back to
    // the full interval, so one long frame leads to a single test and not to several in a row.
    recalcCounter -= eng::Time::deltaTime();
    if (recalcCounter <= 0) {
        recalcCounter = recalc;
        CalcExitDistance();
    }
    if (player) FollowCamera(eng::Time::deltaTime());
}

void Control2D::ReadTouches() {
    // SteerByButtons may probe the second finger even when there is one touch. Clearing the point
    // each frame keeps it from finding the pad button where a lifted finger last was.
    fingerPos1 = Vec2{};
    const int count = eng::Input::touchCount();
    // Action buttons are tried only in the phase Began, so holding a finger on one does not repeat
    // the action, while the position is followed for as long as the finger is down. Three or more
    // touches match no branch: `isTouch` and `fingerPos` stay as they were.
    if (count == 1) {
        isTouch = true;
        eng::Touch t = eng::Input::GetTouch(0);
        if (t.phase == eng::TouchPhase::Began) CastRay(t.position);
        fingerPos = t.position;
    } else if (count == 2 && !frozen() && controlButtons) {
        isTouch = true;
        eng::Touch t0 = eng::Input::GetTouch(0);
        eng::Touch t1 = eng::Input::GetTouch(1);
        if (t0.phase == eng::TouchPhase::Began) CastRay(t0.position);
        if (t1.phase == eng::TouchPhase::Began) CastRay(t1.position);
        fingerPos = t0.position;
        fingerPos1 = t1.position;
    } else if (count == 0 && isTouch && controlButtons) {
        // Clearing this sends the next physics step into the second branch of SteerByButtons,
        // which releases the lit pad button and zeroes `moveDir`. With tilt steering this whole
        // case is skipped, as SteerByTilt ends the walk itself.
        isTouch = false;
        eng::Animation* anim = player ? player->GetComponent<eng::Animation>() : nullptr;
        if (anim && anim->IsPlaying("PlayerWalk")) {
            anim->Stop("PlayerWalk");
            StopSound(running);
        }
    }
}

// Each call covers the fraction cameraSmooth * dt of the remaining way: at 0.1 with the player 2
// units off, the camera moves 0.2. It therefore slows as it closes in. The caller must have
// checked that `player` is set.
void Control2D::FollowCamera(float dt) {
    eng::Transform& cam = transform();
    Vec3 here = cam.position();
    // The camera follows the player where it is drawn, so the two move together on screen.
    Vec3 target = player->transform().position() + Vec3{0, 0, here.z};
    if (eng::Rigidbody2D* body = playerBody.get()) target = Vec3{body->drawnPosition(), here.z};
    cam.SetPosition(Vec3::Lerp(here, target, cameraSmooth * dt));
}

// ---------------------------------------------------------------------------------------
// Each physics step: turning, steering, force

void Control2D::FixedUpdate() {
    const float step = eng::Time::deltaTime();
    if (player && playerBody) {
        // The body turns a part of the way towards `angle` in each step instead of jumping there.
        // It runs before the steering, so a new direction shows in the turn from the following
        // step on.
        float current = player->transform().eulerAngles().z;
        playerBody->MoveRotation(eng::LerpAngle(current, angle, P::kTurnRate * step));
    }
    if (!controlButtons) SteerByTilt();
    else SteerByButtons();
    // `moveDir` is at most one unit long, since the pad gives unit axes and SteerByTilt cuts
    // longer vectors down. `speed` is thus the greatest force applied in a step.
    if (playerBody) playerBody->AddForce(Vec2{moveDir.x * speed, moveDir.y * speed});
}

void Control2D::SteerByTilt() {
    eng::Animation* anim = player ? player->GetComponent<eng::Animation>() : nullptr;
    auto stopWalking = [&] {
        if (anim) anim->Stop("PlayerWalk");
        if (SoundPlaying(running)) running->Stop();
    };
    if (frozen()) {
        moveDir = Vec3{};
        stopWalking();
        return;
    }
    Vec3 a = eng::Input::acceleration();
    moveDir = Vec3{a.x, a.y, 0};
    // Tested on each axis and before the gain, so one axis past the dead zone is enough to walk,
    // and the other then counts too, however small.
    if (a.y < -P::kTiltDeadZone || a.x < -P::kTiltDeadZone || a.y > P::kTiltDeadZone || a.x > P::kTiltDeadZone) {
        moveDir = moveDir * P::kTiltGain;
        CalcAngle();
        if (running && !running->isPlaying()) running->Play();
        if (anim) anim->Play("PlayerWalk");
    } else {
        stopWalking();
        moveDir = Vec3{};
    }
    // Cuts off the excess and leaves shorter vectors alone: (3, 4) becomes (0.6, 0.8), while (0.3,
    // 0.4) stays and gives a slower walk for a slight tilt.
    if (moveDir.SqrLength() > 1) moveDir = moveDir.Normalized();
}

void Control2D::SteerByButtons() {
    if (isTouch && playerBody && !frozen()) {
        // Both fingers are looked at before anything changes: a first finger resting on an
        // action button must not stop the walk that the second finger keeps going.
        PadProbe probe = ProbePad(fingerPos);
        if (probe.dir.x == 0 && probe.dir.y == 0) {
            PadProbe second = ProbePad(fingerPos1);
            // With the first finger on "ButtonShoot" and the second on "ButtonUp", the second one
            // steers. If the first rests on a control without a direction and the second on
            // nothing, the first is kept, so the touch still counts as steering.
            if (second.steers || !probe.steers) probe = second;
        }
        // ApplySteering sets `moveDir` itself when the probe steers, but leaves it alone when it
        // does not. Assigning the returned zero here is what stops the player then.
        moveDir = Vec3{ApplySteering(probe), 0};
    } else if (lastButtonPlay) {
        // A set `lastButtonPlay` means that a pad button is still lit. Releasing it clears the
        // handle, so this branch runs once per release.
        PlayBtAnim(nullptr);
        moveDir = Vec3{};
    }
}

// ---------------------------------------------------------------------------------------
// Steering helpers

eng::Collider2D* Control2D::ControlUnder(Vec2 screenPos, float distance) const {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return nullptr;
    Vec3 world = cam->ScreenToWorldPoint(Vec3{screenPos, 0});
    // The direction is zero, so this tests the touched point and does not sweep. The mask leaves
    // out walls and zombies, which lie under the controls and could be hit in their place.
    eng::RaycastHit2D hit = eng::Physics2D::Raycast(world.xy(), Vec2{}, distance, kControlsMask);
    return hit ? hit.collider : nullptr;
}

// Looks without changing anything, so that SteerByButtons can compare both fingers before
// ApplySteering acts on one of them. The three action buttons are turned away by name and give the
// same empty probe as a miss.
Control2D::PadProbe Control2D::ProbePad(Vec2 inputPos) const {
    eng::Collider2D* hit = ControlUnder(inputPos, 0);
    const eng::GameObject* button = hit ? &hit->gameObject() : nullptr;
    if (!button || !button->CompareTag("GameControl") || button->name == "ButtonShoot" ||
        button->name == "ButtonLight" || button->name == "ButtonMark")
        return {};
    struct PadButton {
        const char* name;
        Vec2 dir;
    };
    static constexpr PadButton kPad[] = {
        {"ButtonDown", {0, -1}}, {"ButtonUp", {0, 1}}, {"ButtonRight", {1, 0}}, {"ButtonLeft", {-1, 0}}};
    PadProbe probe;
    // Set for any other object tagged "GameControl", even when no name in the table fits.
    // `padButton` is what tells a real direction button from the rest.
    probe.steers = true;
    for (const PadButton& b : kPad) {
        if (button->name != b.name) continue;
        probe.dir = b.dir;
        probe.button = button->GetComponent<eng::Animation>();
        probe.padButton = true;
    }
    return probe;
}

// Without steering this also clears `isTouch`, so later physics steps do no more probing until
// ReadTouches sees a finger and sets it again. With steering, `moveDir` must be set before
// CalcAngle, which reads it.
Vec2 Control2D::ApplySteering(const PadProbe& probe) {
    if (!probe.steers) {
        isTouch = false;
        StopSound(running);
        PlayBtAnim(nullptr);
        return Vec2{};
    }
    if (eng::Animation* anim = player ? player->GetComponent<eng::Animation>() : nullptr) anim->Play("PlayerWalk");
    if (running && !running->isPlaying()) running->Play();
    if (probe.padButton) PlayBtAnim(probe.button);
    moveDir = Vec3{probe.dir, 0};
    CalcAngle();
    return probe.dir;
}

Vec2 Control2D::CalcMoveDir(Vec2 inputPos) { return ApplySteering(ProbePad(inputPos)); }

// Snaps the facing to one of four directions while the walk keeps its own: (0.6, 0.8) rounds to
// (1, 1) and faces along x, (0.28, 0.96) rounds to (0, 1) and faces along y. The longer part of a
// unit vector is at least 0.7, so any real movement yields an axis.
void Control2D::CalcAngle() {
    Vec3 d = moveDir.Normalized();
    int rx = eng::RoundToInt(d.x);
    int ry = eng::RoundToInt(d.y);
    // The x axis wins diagonals.
    const Vec2 axis = rx != 0 ? Vec2{static_cast<float>(rx), 0} : Vec2{0, static_cast<float>(ry)};
    angle = facing::QuarterAngle(axis, facing::kPlayerForward, 0);
}

// Lights one pad button at a time; null puts out the lit one. This is called in each physics step
// of a held touch, so the early return keeps the same button's animation from starting over.
void Control2D::PlayBtAnim(eng::Animation* anim) {
    if (anim) {
        if (lastButtonPlay == anim) return;
        anim->Play("ButtonOn");
        if (lastButtonPlay) lastButtonPlay->Play("ButtonOff");
        lastButtonPlay = anim;
    } else if (lastButtonPlay) {
        lastButtonPlay->Play("ButtonOff");
        lastButtonPlay.reset();
    }
}

// ---------------------------------------------------------------------------------------
// Actions

void Control2D::CastRay(Vec2 pos) {
    if (final) return;
    eng::Collider2D* hit = ControlUnder(pos, P::kTapProbeLength);
    if (!hit) return;
    eng::GameObject& button = hit->gameObject();
    // Handled before the test for frozen, so the pause button still answers while the flow has
    // paused play. It is not in the table below, so nothing further is run for it.
    if (button.name == "ButtonOpenMenu") PressPause(button);
    if (frozen()) return;
    static const NamedOperation<Control2D> kActionButtons[] = {
        {"ButtonShoot", RunMember<&Control2D::Shoot>},
        {"ButtonLight", RunMember<&Control2D::LightShot>},
        {"ButtonMark", RunMember<&Control2D::PlaceMark>},
    };
    // A tap on a pad button reaches this point too and ends here, as only the three listed names
    // have an action. Steering is left to the physics step.
    const NamedOperation<Control2D>* action = FindNamed(kActionButtons, button.name);
    if (!action) return;
    if (auto* anim = button.GetComponent<eng::Animation>()) anim->Play("ShootButton");
    action->run(*this);
}

void Control2D::PressPause(eng::GameObject& button) {
    if (auto* anim = button.GetComponent<eng::Animation>()) anim->Play("SimpleButton");
    PlaySound(clickSound);
    if (LevelFlow* flow = Flow()) flow->OpenQuestionDialog();
}

void Control2D::PressPauseKey() {
    // Android's back key: the same as a tap on the pause button, while a level is in play.
    // Once paused, the key belongs to the dialogs (the flow controller's back handling).
    if (final || frozen() || !player || !menuBtn) return;
    PressPause(*menuBtn);
}

void Control2D::Shoot() {
    if (ammoCount <= 0) {
        PlaySound(noammo);
        return;
    }
    if (auto* anim = player ? player->GetComponent<eng::Animation>() : nullptr) anim->Play("PlayerShoot");
    PlaySound(fire);
    if (shootEffect) shootEffect->Play();
    if (bullet) {
        eng::Transform& from = bullet->transform();
        // The object on the player serves as the template and stays where it is. The copy starts
        // at its position and rotation, and enabling its Bullet lets it fly and shows its sprites
        // through Bullet::OnEnable.
        eng::GameObject* shot = gameObject().scene().Instantiate(*bullet, from.position(), from.rotation());
        if (Bullet* b = shot->GetComponent<Bullet>()) b->SetEnabled(true);
    }
    ammoCount -= 1;
    ShowCount(ammoText, ammoCount);
}

void Control2D::LightShot() {
    if (lightRocketCount <= 0) {
        PlaySound(noammo);
        return;
    }
    if (auto* anim = player ? player->GetComponent<eng::Animation>() : nullptr) anim->Play("PlayerShoot");
    // The flare is turned a quarter back from `angle`, so 90 gives a rotation of 0. It follows the
    // direction last steered, which the body may still be turning to, whereas a bullet takes the
    // rotation of its spawn.
    if (lightRocket && player)
        gameObject().scene().Instantiate(*lightRocket, player->transform().position(),
                                         eng::Quat::Euler({0, 0, angle - 90}));
    lightRocketCount -= 1;
    ShowCount(lightCountText, lightRocketCount);
}

void Control2D::PlaceMark() {
    if (markCount <= 0) {
        PlaySound(noammo);
        return;
    }
    if (!player) return;
    Vec3 at = player->transform().position();
    Vec2 p = MarkCell(at.xy());
    // One mark per cell: a second try in the same cell returns before anything is spent. Comparing
    // floats exactly works because MarkCell gives the same value for every point that falls in the
    // cell.
    for (const Vec2& taken : markPos)
        if (taken == p) return;
    if (mark) gameObject().scene().Instantiate(*mark, Vec3{p, 0}, eng::Quat::Identity());
    markPos.push_back(p);
    markCount -= 1;
    ShowCount(markCountText, markCount);
}

// Moves a point to the centre of its unit cell: 2.3 becomes 2.8, rounds to 3 and gives 2.5, and
// 2.9 gives 2.5 as well. Below zero, -0.2 gives -0.5. Centres end in .5, which a float holds
// exactly.
Vec2 Control2D::MarkCell(Vec2 at) {
    return Vec2{eng::RoundToInt(at.x + 0.5f) - 0.5f, eng::RoundToInt(at.y + 0.5f) - 0.5f};
}

// ---------------------------------------------------------------------------------------
// Control layout

void Control2D::PlaceControlGUI(bool placeIn) {
    // Zero, also used when nothing is saved, means steering by buttons; any other value means
    // tilt. It is read at each placement, so a changed setting takes effect the next time the
    // controls are placed.
    controlButtons = eng::Prefs::GetInt("ControlType", 0) == 0;
    auto place = [](const eng::Handle<eng::GameObject>& o, Vec3 p) {
        if (o) o->transform().SetLocalPosition(p);
    };
    if (!placeIn) {
        // The controls are hidden by moving them away. Their active state is left as it was, so
        // placing them again needs no other step than the move, apart from choosing the side.
        for (auto* o : {&control, &actionBtnRight, &actionBtnLeft, &menuBtn, &keyIcon}) place(*o, L::kHidden);
        return;
    }
    playerBody = player ? player->GetComponent<eng::Rigidbody2D>() : nullptr;
    eng::Camera* cam = gameObject().GetComponent<eng::Camera>();
    if (!cam) cam = eng::Camera::main();
    // `h` and `w` are half the view's height and width, with the origin in its middle. For h = 5
    // and an aspect of 1.6, w is 8, and an inset of 1 from the upper right corner lands at (7, 4).
    const float h = cam ? cam->orthographicSize : L::kFallbackHalfHeight;
    const float w = h * (cam ? cam->aspect() : L::kFallbackAspect);
    // Zero puts the pad on the right and the actions on the left; any other value swaps them. One
    // action group is active at a time, and the pad is moved only when buttons do the steering.
    if (eng::Prefs::GetInt("RunButtonSide", 0) == 0) {
        if (controlButtons) place(control, {w - L::kPadInsetRight, L::kPadInsetRight - h, 0});
        place(actionBtnLeft, {L::kActionInset - w, L::kActionInset - h, 0});
        if (actionBtnLeft) actionBtnLeft->SetActive(true);
        if (actionBtnRight) actionBtnRight->SetActive(false);
    } else {
        if (controlButtons) place(control, {L::kPadInsetLeft - w, L::kPadInsetLeft - h, 0});
        place(actionBtnRight, {w - L::kActionInset, L::kActionInset - h, 0});
        if (actionBtnRight) actionBtnRight->SetActive(true);
        if (actionBtnLeft) actionBtnLeft->SetActive(false);
    }
    place(menuBtn, {w - L::kPauseInset, h - L::kPauseInset, 0});
    place(keyIcon, {L::kKeyIconInset - w, h - L::kKeyIconDrop, 0});
}

void Control2D::ShowKeyIcon() {
    if (!keyIcon) return;
    keyIcon->SetActive(isKeyNeeded);
    // Dim and small while missing; full colour and size once held.
    const eng::Color tint = key ? eng::Color::White() : L::kKeyMissingTint;
    for (auto* sprite : keyIcon->GetComponentsInChildren<eng::SpriteRenderer>(true)) sprite->color = tint;
    keyIcon->transform().SetLocalScale(key ? Vec3{1, 1, 1} : Vec3{L::kKeyMissingScale, L::kKeyMissingScale, 1});
}

// ---------------------------------------------------------------------------------------
// Pickups

int Control2D::GoldAmount(int r, int crowdFactor) const {
    // Multiplied in long long, since the maze's area, the draw and the crowd factor together can
    // outgrow an int.
    long long v = static_cast<long long>(eng::RoundToInt(mazeSize * mazeSize * P::kGoldPerArea)) * r;
    if (zombieCount > P::kCrowdFrom) v *= crowdFactor;
    if (isKeyNeeded) v = eng::RoundToInt(static_cast<double>(v) * P::kKeyBonus);
    // With no marks at the start the divisor is RoundToInt(1) = 1, so a level without marks does
    // not divide by zero. The division drops the remainder: 100 shared by 3 pays 33.
    return static_cast<int>(v / eng::RoundToInt(startMarks * P::kMarkShare + 1));
}

void Control2D::GainGold(eng::GameObject& item, int amount) {
    if (flyTextTemplate) {
        eng::GameObject* fly =
            gameObject().scene().Instantiate(*flyTextTemplate, item.transform().position(), eng::Quat::Identity());
        if (auto* label = fly->GetComponentInChildren<eng::TextMesh>()) label->SetText("+" + std::to_string(amount) + "$");
    }
    // Counted whether or not there is a template for the flying text, which is mere show.
    goldCollected += amount;
}

void Control2D::EnterInTrigger(eng::Collider2D& coll) {
    eng::GameObject& item = coll.gameObject();
    const std::string& name = item.name;
    auto take = [&] {
        if (auto* effect = item.GetComponentInChildren<eng::ParticleSystem>()) effect->Play();
    };
    auto vanish = [&] {
        // The item is hidden and not destroyed, so the particle effect that `take` started on it
        // can play out. Switching off the collider keeps it from being picked up a second time.
        for (auto* sprite : item.GetComponentsInChildren<eng::SpriteRenderer>()) sprite->SetEnabled(false);
        coll.SetEnabled(false);
    };
    if (name == "ItemGold(Clone)" || name == "ItemGold1(Clone)") {
        itemsCollected += 1;
        take();
        GainGold(item, GoldAmount(eng::Random::Range(P::kGoldDrawMin, P::kGoldDrawMax), zombieCount - P::kGoldCrowdBase));
        vanish();
    } else if (name == "ItemAmmo(Clone)") {
        itemsCollected += 1;
        take();
        // With full ammo the pickup pays gold instead, so it is not wasted and `ammoCount` does
        // not rise above kFullAmmo here.
        if (ammoCount < P::kFullAmmo) {
            ammoCount += 1;
            ShowCount(ammoText, ammoCount);
        } else {
            GainGold(item, GoldAmount(eng::Random::Range(P::kGoldDrawMin, P::kAmmoGoldDrawMax), zombieCount));
        }
        vanish();
    } else if (name == "ItemRocket(Clone)") {
        itemsCollected += 1;
        take();
        lightRocketCount += 1;
        ShowCount(lightCountText, lightRocketCount);
        vanish();
    } else if (name == "ItemKey(Clone)") {
        // The key does not add to `itemsCollected`. `key` must be set before ShowKeyIcon, which
        // picks the colour and size by it.
        take();
        key = true;
        vanish();
        ShowKeyIcon();
        PlaySound(keySound);
    }
    PlaySound(pickUpSound);
}

// ---------------------------------------------------------------------------------------
// Exit and death

void Control2D::CalcExitDistance() {
    if (!player) return;
    float d = Vec2::Distance(player->transform().position().xy(), exitPos);
    if (d < P::kExitReach) {
        if (!isKeyNeeded || key) {
            // Final sets `freeze`, and this test keeps later checks, with the player still at the
            // exit, from finishing the level again. It also holds back the exit while the flow has
            // paused play.
            if (!frozen()) Final();
        } else if (!bubleOn) {
            // Shown once per visit: `bubleOn` stays set until the player is farther away than
            // kKeyHintRearm, so waiting at the locked exit does not replay the hint at each check.
            ShowBuble(LocalText("KeyNeededText"));
            bubleOn = true;
        }
    } else if (d > P::kKeyHintRearm && bubleOn) {
        bubleOn = false;
    }
}

void Control2D::Final() {
    PlaySound(doorOpen);
    if (player)
        if (auto* c = player->GetComponent<eng::Collider2D>()) c->SetEnabled(false);
    freeze = true;
    final = true;
    // Saved before the dialog opens, so progress does not depend on what the player does there.
    eng::Prefs::SetInt("ProgressLevel", Counter::Next(curLevel));
    eng::Log::Write("level complete: gold " + std::to_string(goldCollected) + ", items " +
                    std::to_string(itemsCollected));
    if (LevelFlow* flow = Flow()) flow->OpenFinalDialog(itemsCollected);
}

void Control2D::PlayerAttacked() {
    // Once the first hit has set `freeze`, further hits are ignored, so the death sounds and the
    // fall start once. A hit after the level is won, or while paused, does nothing either.
    if (frozen()) return;
    if (playerDeadSound) playerDeadSound->PlayDelayed(P::kDeadSoundDelay);
    if (playerDeadMusic) playerDeadMusic->PlayDelayed(P::kDeadMusicDelay);
    if (player) {
        StartCoroutine(DeathFall(player), "DeathFall");
        // The body is made kinematic, loses its collider and is put to sleep, so that neither
        // forces nor touches move the player while DeathFall plays on its sprites.
        if (playerBody) playerBody->SetIsKinematic(true);
        if (auto* c = player->GetComponent<eng::Collider2D>()) c->SetEnabled(false);
        player->layer = eng::Layers::kDefault;
        if (playerBody) playerBody->Sleep();
    }
    freeze = true;
    // `freeze` alone would leave the pause button working, because CastRay handles it before
    // asking for frozen. `final` makes CastRay return at the very start.
    final = true;
    eng::Log::Write("player killed");
    // The dialog waits for the fall, which it would otherwise cover (the player stands
    // at the middle of the view).
    if (!player)
        if (LevelFlow* flow = Flow()) flow->OpenDeathDialog();
}

eng::Routine Control2D::DeathFall(eng::Handle<eng::GameObject> who) {
    // Only the look moves: the body below stays where physics left it.
    for (float t = 0; t < P::kDeathFall; t += eng::Time::deltaTime()) {
        // The level may be cleared while the fall is under way. The handle is tested again after
        // each wait, and the routine ends without opening a dialog if the player is gone.
        if (!who) co_return;
        const float k = t / P::kDeathFall;
        for (auto* sprite : who->GetComponentsInChildren<eng::SpriteRenderer>(true)) {
            // A sprite on the player object itself is skipped, since scaling or turning its
            // transform would change the body and not just the look.
            if (&sprite->gameObject() == who.get()) continue;
            eng::Transform& look = sprite->transform();
            look.SetLocalScale(Vec3{1 - P::kDeathShrink * k, 1 - P::kDeathShrink * k, 1});
            look.SetLocalRotation(eng::Quat::Euler({0, 0, P::kDeathSpin * k}));
            sprite->color = eng::Color::Lerp(eng::Color::White(), P::kDeathTint, k);
        }
        co_await eng::NextFrame{};
    }
    if (!who) co_return;
    // The loop ends just short of full shrink and tint, so what remains of the look is hidden here
    // and the splat takes its place.
    for (auto* r : who->GetComponentsInChildren<eng::Renderer>(true)) r->SetEnabled(false);
    if (deathSplat)
        gameObject().scene().Instantiate(*deathSplat, who->transform().position(), eng::Quat::Euler({0, 0, P::kSplatAngle}));
    eng::Log::Write("player fell");
    co_await eng::WaitForSeconds{P::kDeathHold};
    if (LevelFlow* flow = Flow()) flow->OpenDeathDialog();
}

// ---------------------------------------------------------------------------------------
// Hint bubbles

void Control2D::ShowBuble(const std::string& text) {
    if (!buble) return;
    if (auto* anim = buble->GetComponent<eng::Animation>()) anim->Play("Buble");
    if (auto* label = buble->GetComponentInChildren<eng::TextMesh>(true)) label->SetText(text);
}

eng::Routine Control2D::ShowLevelBuble() {
    // The bubble's text is chosen after the wait. EndLevel and Initial can stop the routine by its
    // name until then, and no bubble appears.
    co_await eng::WaitForSeconds{P::kStartBubleDelay};
    if (handMade) ShowHandmadeBuble();
    else ShowStartBuble();
}

void Control2D::ShowStartBuble() { ShowBuble(LocalText("LevelText") + " " + std::to_string(Counter::Next(curLevel))); }
void Control2D::ShowHandmadeBuble() { ShowBuble(LocalText("LevelCreatedText")); }
void Control2D::ShowDeathBuble() { ShowBuble(LocalText("DeathText")); }

// ---------------------------------------------------------------------------------------
// Darkness of play

void Control2D::OnEnable() {
    // The darkness follows this component's enabled state: EnterLevel switches it on with the
    // controller, and EndLevel takes it away again.
    if (auto* dark = gameObject().GetComponent<eng::Lighting2D>()) dark->SetEnabled(true);
}

void Control2D::OnDisable() {
    if (auto* dark = gameObject().GetComponent<eng::Lighting2D>()) dark->SetEnabled(false);
}

// ---------------------------------------------------------------------------------------
// Phone life: background and the back key

void Control2D::OnApplicationPause(bool paused) {
    if (paused) {
        // Noted before the sounds are stopped, as they would read as silent afterwards. On return
        // just those that were playing start again.
        resumeMusic = SoundPlaying(music);
        resumeAmbient = SoundPlaying(ambient);
        StopSound(music);
        StopSound(ambient);
        // A level in play pauses as the pause button would, so the player comes back to
        // the question dialog rather than to a zombie.
        if (isActiveAndEnabled() && player && !final && !frozen() && menuBtn) PressPause(*menuBtn);
    } else {
        if (resumeMusic) PlaySound(music);
        if (resumeAmbient) PlaySound(ambient);
        // Cleared after use, so a second return without a pause in between does not restart the
        // sounds.
        resumeMusic = resumeAmbient = false;
    }
}

// ---------------------------------------------------------------------------------------
// Scene bindings, copies, dump

bool Control2D::Call(std::string_view operation) {
    // The operations that can be started by name. A method missing from this table cannot be
    // reached through Call, even if it is public.
    static const NamedOperation<Control2D> kOperations[] = {
        {"Initial", RunMember<&Control2D::Initial>},
        {"ShowStartBuble", RunMember<&Control2D::ShowStartBuble>},
        {"ShowHandmadeBuble", RunMember<&Control2D::ShowHandmadeBuble>},
        {"ShowDeathBuble", RunMember<&Control2D::ShowDeathBuble>},
        {"PlayerAttacked", RunMember<&Control2D::PlayerAttacked>},
        {"Final", RunMember<&Control2D::Final>},
    };
    return RunNamed(kOperations, *this, operation);
}

// Each object handle of this component belongs in one of these lists. One left out would go on
// pointing at the original's object after a copy.
void Control2D::RemapReferences(const eng::CloneMap& map) {
    for (auto* h : {&playerTemplate, &player, &control, &actionBtnLeft, &actionBtnRight, &bullet, &lightRocket,
                    &mark, &menuBtn, &buble, &flyTextTemplate, &keyIcon, &deathSplat})
        h->Remap(map);
    for (auto* h : {&music, &ambient, &fire, &noammo, &running, &playerDeadSound, &playerDeadMusic, &doorOpen,
                    &doorClose, &clickSound, &pickUpSound, &keySound})
        h->Remap(map);
    for (auto* h : {&ammoText, &lightCountText, &markCountText}) h->Remap(map);
    shootEffect.Remap(map);
    flow_.Remap(map);
    playerBody.Remap(map);
    lastButtonPlay.Remap(map);
}

void Control2D::Dump(nlohmann::json& out) const {
    out["speed"] = speed;
    out["cameraSmooth"] = cameraSmooth;
    out["ammoCount"] = ammoCount;
    out["lightRocketCount"] = lightRocketCount;
    out["markCount"] = markCount;
    out["mazeSize"] = mazeSize;
    out["exitPos"] = {exitPos.x, exitPos.y};
    out["goldCollected"] = goldCollected;
    out["itemsCollected"] = itemsCollected;
    out["handMade"] = handMade;
    out["startMarks"] = startMarks;
    out["key"] = key;
    out["marks"] = markPos.size();
    out["zombieCount"] = zombieCount;
    out["isTouch"] = isTouch;
    out["isKeyNeeded"] = isKeyNeeded;
    // The combined state, so this also reads true while the flow has paused play and `freeze`
    // itself is false.
    out["freeze"] = frozen();
    out["final"] = final;
    out["curLevel"] = curLevel;
    out["controlButtons"] = controlButtons;
    out["bubleOn"] = bubleOn;
    out["angle"] = angle;
    out["moveDir"] = {moveDir.x, moveDir.y, moveDir.z};
    out["player"] = static_cast<bool>(player);
    // True when the icon is shown and the key is held; a dim icon for a missing key gives false.
    out["keyIconLit"] = keyIcon && keyIcon->activeSelf() && key;
}
