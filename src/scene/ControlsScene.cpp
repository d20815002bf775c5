// The on-screen controls: pad, action buttons with counters, pause button, hint bubble.
#include "scene/ControlsScene.h"

#include <string>

#include "actors/ControlLayout.h"
#include "engine/anim/Animation.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "platform/GameLayers.h"
#include "scene/FlowClips.h"
#include "scene/PlayerArt.h"
#include "scene/PlayerTemplates.h"

namespace scene {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec3;

// Builds the control objects under the camera and the clips that animate them. BuildControls runs
// one builder per part and returns the root objects; the builders share Control for a button node
// and Picture for a sprite. The bubble is hidden by zero scale, the other roots by waiting at
// kHidden until they are moved into view. Draw order is stacked around PlayerSorting::kControls:
// hub and key plate one below, badge plate two above, its digits three above.
constexpr int kControlsLayer = layers::kControls;
using L = ControlLayout;

// ButtonOnClip ends on this colour and ButtonOffClip starts from it, so the tint does not jump
// between the two.
const Color kLit{1.0f, 0.82f, 0.38f, 1};

// Fixes the sorting layer, so `order` alone ranks these pictures against each other; the text
// labels set the same layer themselves.
eng::SpriteRenderer* Picture(GameObject& o, std::shared_ptr<eng::Sprite> sprite, int order) {
    auto* r = o.AddComponent<eng::SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingLayerName = "Foreground";
    r->sortingOrder = order;
    return r;
}

// Makes a button node without picture or collider, which the callers add. Each button carries the
// same four clips, whichever kind it is; `tagged` decides whether it joins the "GameControl"
// objects.
GameObject* Control(GameObject& parent, const std::string& name, Vec3 at, bool tagged) {
    GameObject* b = parent.scene().CreateObject(name, &parent.transform());
    b->layer = kControlsLayer;
    if (tagged) b->tag = "GameControl";
    b->transform().SetLocalPosition(at);
    auto* anim = b->AddComponent<eng::Animation>();
    anim->AddClip(ButtonOnClip());
    anim->AddClip(ButtonOffClip());
    anim->AddClip(ShootButtonClip());
    anim->AddClip(SimpleButtonClip());
    return b;
}

void PadButton(GameObject& pad, const PlayerArt& art, const char* name, Vec3 at, const char* region) {
    GameObject* b = Control(pad, name, at, true);
    auto sprite = art.Sprite(region, L::kPadButton);
    Picture(*b, sprite, PlayerSorting::kControls);
    // Sized from the sprite rather than from kPadButton, so the touch box follows the picture's
    // real proportions.
    b->AddComponent<eng::BoxCollider2D>(sprite->size());
}

GameObject* BuildPad(GameObject& camera, const PlayerArt& art) {
    GameObject* pad = camera.scene().CreateObject("Control", &camera.transform());
    pad->layer = kControlsLayer;
    pad->transform().SetLocalPosition(L::kHidden);
    // With square sprites the boxes do not overlap: ButtonUp spans x from -0.46 to 0.46, while
    // ButtonRight begins at 0.95 - 0.46 = 0.49. A larger kPadButton needs a larger kPadSpacing.
    PadButton(*pad, art, "ButtonUp", {0, L::kPadSpacing, 0}, PlayerArt::kPadUp);
    PadButton(*pad, art, "ButtonDown", {0, -L::kPadSpacing, 0}, PlayerArt::kPadDown);
    PadButton(*pad, art, "ButtonLeft", {-L::kPadSpacing, 0, 0}, PlayerArt::kPadLeft);
    PadButton(*pad, art, "ButtonRight", {L::kPadSpacing, 0, 0}, PlayerArt::kPadRight);
    // The hub only draws: a finger there steers nothing.
    GameObject* hub = camera.scene().CreateObject("PadHub", &pad->transform());
    hub->layer = kControlsLayer;
    Picture(*hub, art.Sprite(PlayerArt::kPadHub, 0.55f), PlayerSorting::kControls - 1);
    return pad;
}

void Badge(GameObject& button, const PlayerArt& art, const char* tag, float side) {
    GameObject* badge = button.scene().CreateObject(std::string(tag) + "Badge", &button.transform());
    badge->layer = kControlsLayer;
    badge->transform().SetLocalPosition({side * L::kBadgeOffset, L::kBadgeOffset, 0});
    Picture(*badge, art.Sprite(PlayerArt::kCounterPlate, L::kBadgeSize), PlayerSorting::kControls + 2);
    // The counter is found by its tag; the tag sits on the label, where the text is.
    GameObject* number = button.scene().CreateObject(tag, &badge->transform());
    number->tag = tag;
    number->layer = kControlsLayer;
    auto* label = number->AddComponent<eng::TextMesh>();
    label->SetText("0");
    label->characterSize = 0.3f;
    label->color = Color(1.0f, 0.96f, 0.86f, 1);
    label->sortingLayerName = "Foreground";
    label->sortingOrder = PlayerSorting::kControls + 3;
}

// One `size` sets both the picture and the touch circle, so they change together: 1.25 gives a
// radius of 0.625. The badge gets no collider of its own.
GameObject* ActionButton(GameObject& group, const PlayerArt& art, const char* name, const char* region, Vec3 at,
                         float size, const char* counterTag, float side) {
    GameObject* b = Control(group, name, at, true);
    Picture(*b, art.Sprite(region, size), PlayerSorting::kControls);
    b->AddComponent<eng::CircleCollider2D>(size * 0.5f);
    Badge(*b, art, counterTag, side);
    return b;
}

// `side` is +1 for the group on the left edge (its fan opens to the right), -1 on the right.
GameObject* BuildActions(GameObject& camera, const PlayerArt& art, const char* name, float side) {
    GameObject* g = camera.scene().CreateObject(name, &camera.transform());
    g->layer = kControlsLayer;
    g->transform().SetLocalPosition(L::kHidden);
    ActionButton(*g, art, "ButtonShoot", PlayerArt::kShootButton, {0, 0, 0}, L::kShootSize, "AmmoCountText", side);
    // The light and mark buttons use the same two offsets with the axes swapped. For side 1 they
    // sit at (1.35, -0.55) and (-0.55, 1.35), for side -1 at (-1.35, -0.55) and (0.55, 1.35); both
    // are about 1.46 from the shoot button, more than the 1.1 at which the circles would touch.
    ActionButton(*g, art, "ButtonLight", PlayerArt::kLightButton, {side * L::kFanAlong, L::kFanAcross, 0}, L::kActionSize,
                 "LightCountText", side);
    ActionButton(*g, art, "ButtonMark", PlayerArt::kMarkButton, {side * L::kFanAcross, L::kFanAlong, 0}, L::kActionSize,
                 "MarkCountText", side);
    return g;
}

GameObject* BuildPause(GameObject& camera, const PlayerArt& art) {
    // Passing false leaves the "GameControl" tag off, unlike the pad and action buttons.
    GameObject* b = Control(camera, "ButtonOpenMenu", L::kHidden, false);
    Picture(*b, art.Sprite(PlayerArt::kPauseButton, L::kPauseSize), PlayerSorting::kControls);
    b->AddComponent<eng::CircleCollider2D>(L::kPauseSize * 0.5f);
    return b;
}

GameObject* BuildBubble(GameObject& camera, const PlayerArt& art) {
    // Near the top of the view, clear of the pause button; hidden until a clip shows it.
    GameObject* b = camera.scene().CreateObject("Buble", &camera.transform());
    b->transform().SetLocalPosition({0, 3.35f, 0});
    // Matches the first and last scale keys of BubleClip, so the bubble is equally invisible
    // before and after the clip. The label is a child and scales with it.
    b->transform().SetLocalScale({0, 0, 1});
    Picture(*b, art.Sprite(PlayerArt::kBubble, L::kBubbleWidth), PlayerSorting::kBubble);
    b->AddComponent<eng::Animation>()->AddClip(BubleClip());
    GameObject* t = camera.scene().CreateObject("BubleText", &b->transform());
    t->transform().SetLocalPosition({0, 0.14f, 0});
    auto* label = t->AddComponent<eng::TextMesh>();
    label->characterSize = 0.46f;
    // Inside the bubble's rounded ends; longer hints are drawn smaller.
    label->maxWidth = L::kBubbleWidth - 0.8f;
    label->color = Color(0.24f, 0.13f, 0.04f, 1);
    label->sortingLayerName = "Foreground";
    label->sortingOrder = PlayerSorting::kBubble + 1;
    return b;
}

// Top left in play while the level has a key: dim until the key is picked up.
GameObject* BuildKeyIcon(GameObject& camera, const PlayerArt& art) {
    GameObject* k = camera.scene().CreateObject("KeyIcon", &camera.transform());
    k->layer = kControlsLayer;
    k->transform().SetLocalPosition(L::kHidden);
    Picture(*k, art.Sprite(PlayerArt::kKey, L::kKeyIconSize), PlayerSorting::kControls);
    GameObject* socket = camera.scene().CreateObject("KeyIconPlate", &k->transform());
    socket->layer = kControlsLayer;
    // A child of the icon, so it moves along with it; at 0.7 * 1.35 = 0.945 units it shows as a
    // rim around the key.
    Picture(*socket, art.Sprite(PlayerArt::kCounterPlate, L::kKeyIconSize * 1.35f), PlayerSorting::kControls - 1);
    return k;
}

}  // namespace

ControlsParts BuildControls(GameObject& camera, const PlayerArt& art) {
    ControlsParts parts;
    parts.pad = BuildPad(camera, art);
    parts.actionLeft = BuildActions(camera, art, "ActionButtonsLeft", 1);
    parts.actionRight = BuildActions(camera, art, "ActionButtonsRight", -1);
    parts.menuButton = BuildPause(camera, art);
    parts.buble = BuildBubble(camera, art);
    parts.keyIcon = BuildKeyIcon(camera, art);
    return parts;
}

// Its last key is the lit colour, whereas the other clips here end at the resting look;
// ButtonOffClip is needed to bring the button back.
eng::AnimationClip ButtonOnClip() {
    eng::AnimationClip c("ButtonOn", 0.08f, eng::WrapMode::Clamp);
    c.Tint("", {{0.0f, Color::White()}, {0.08f, kLit}});
    return c;
}

eng::AnimationClip ButtonOffClip() {
    eng::AnimationClip c("ButtonOff", 0.12f);
    c.Tint("", {{0.0f, kLit}, {0.12f, Color::White()}});
    return c;
}

// Press and release in one clip: it starts lit and shrunk, then eases back, so no second clip has
// to follow. The last scale key is 1, which fits only buttons whose own scale is 1.
eng::AnimationClip ShootButtonClip() {
    eng::AnimationClip c("ShootButton", 0.18f);
    c.Tint("", {{0.0f, kLit}, {0.18f, Color::White()}});
    c.Scale("", {{0.0f, Vec3{0.86f, 0.86f, 1}}, {0.18f, Vec3{1, 1, 1}}});
    return c;
}

eng::AnimationClip BubleClip() {
    eng::AnimationClip c("Buble", 3.2f);
    // Overshoots to 1.08, settles by 0.28 s, stays at full size for 2.62 s and shrinks over the
    // last 0.3 s. The two equal keys at 0.28 and 2.9 hold the size; to lengthen the reading time,
    // move the last two keys and the clip length together.
    c.Scale("", {{0.0f, Vec3{0, 0, 1}},
                 {0.18f, Vec3{1.08f, 1.08f, 1}},
                 {0.28f, Vec3{1, 1, 1}},
                 {2.9f, Vec3{1, 1, 1}},
                 {3.2f, Vec3{0, 0, 1}}});
    return c;
}

}  // namespace scene
