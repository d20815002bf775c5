// Clip recipes of the menu buttons, the dialogs and the level-complete stars.
#include "scene/FlowClips.h"

namespace scene {

using eng::AnimationClip;
using eng::Vec3;

AnimationClip SimpleButtonClip() {
    AnimationClip c("SimpleButton", 0.16f);
    c.Scale("", {{0.0f, {1, 1, 1}}, {0.06f, {0.88f, 0.88f, 1}}, {0.16f, {1, 1, 1}}});
    return c;
}

AnimationClip PanelOnClip() {
    AnimationClip c("PanelOn", kPanelOnSeconds);
    // A small overshoot past the centre, then exactly home.
    c.Position("", {{0.0f, {0, kPanelAway, 0}}, {0.14f, {0, 0.25f, 0}}, {kPanelOnSeconds, {0, 0, 0}}});
    return c;
}

AnimationClip PanelOffClip() {
    AnimationClip c("PanelOff", kPanelOffSeconds);
    c.Position("", {{0.0f, {0, 0, 0}}, {0.04f, {0, 0.3f, 0}}, {kPanelOffSeconds, {0, kPanelAway, 0}}});
    c.Event(kPanelOffSeconds, "IfClose");
    return c;
}

AnimationClip DeathPanelOnClip() {
    AnimationClip c = PanelOnClip();
    c.Event(kPanelOnSeconds, "Death");
    return c;
}

AnimationClip ZeroClip() {
    AnimationClip c("Zero", 0.01f);
    c.Scale("", {{0.0f, {0, 0, 1}}});
    return c;
}

AnimationClip StarClip(const char* name, float delay) {
    // Seconds of the pop itself: grows past full size, settles at 1.
    constexpr float kPop = 0.35f;
    AnimationClip c(name, delay + kPop);
    c.Scale("", {{0.0f, {0, 0, 1}}, {delay, {0, 0, 1}}, {delay + 0.22f, {1.35f, 1.35f, 1}}, {delay + kPop, {1, 1, 1}}});
    c.Rotation("", {{0.0f, {0, 0, -90}}, {delay, {0, 0, -90}}, {delay + kPop, {0, 0, 0}}});
    return c;
}

}  // namespace scene
