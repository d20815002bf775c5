// The templates the player controller copies: player, flare, mark, gold text, blood and sparks.
#pragma once

#include "engine/anim/AnimationClip.h"

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace scene {

class PlayerArt;

// Sorting inside the layers: floor marks and splats over the floor, the player over the
// items, and the overlays (unlit, on "Foreground") under the dialogs.
struct PlayerSorting {
    static constexpr int kFloorDecal = 1;    // "Default", over the maze mesh (0)
    static constexpr int kItem = 10;         // "Middle"
    static constexpr int kPlayer = 30;       // "Middle", above items and zombies (20, 21)
    static constexpr int kShot = 31;         // "Middle"
    static constexpr int kFlare = 32;        // "Middle"
    static constexpr int kFlyText = 400;     // "Foreground"
    static constexpr int kControls = 500;    // "Foreground"
    static constexpr int kBubble = 700;      // "Foreground", under the dialogs (1000)
};

struct PlayerTemplates {
    eng::GameObject* player = nullptr;     // "playerTemplate", tagged "Player"
    eng::GameObject* flare = nullptr;      // "lightRocket"
    eng::GameObject* mark = nullptr;       // "mark"
    eng::GameObject* flyText = nullptr;    // "flyTextTemplate"
    eng::GameObject* blood = nullptr;      // "blood", tagged "Blood"
    eng::GameObject* sparks = nullptr;     // "sparks"
};

// All kept outside the scene. Needs the layer names first (SetupLayers).
PlayerTemplates BuildPlayerTemplates(eng::Scene& scene, const PlayerArt& art);

// The feet stepping, looped; and the gun's kick, once.
eng::AnimationClip PlayerWalkClip();
eng::AnimationClip PlayerShootClip();

}  // namespace scene
