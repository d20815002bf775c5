// The collectibles the maze placement scatters and the key it hides.
#pragma once

#include <vector>

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace scene {

class PlayerArt;

struct ItemTemplatesParts {
    // "ItemGold", "ItemGold1", "ItemAmmo", "ItemRocket", in that order: the placement
    // draws one uniformly, so half the finds are gold.
    std::vector<eng::GameObject*> items;
    eng::GameObject* key = nullptr;  // "ItemKey"
};

// Each item: tag "MazePart" (it moves with the maze and goes with the level), the layer
// "Enemy" (bullets fly past maze parts there; zombies look only for walls and the player),
// a trigger the player's body enters, a sprite and a sparkle burst for the pickup.
// Needs the layer names first (SetupLayers).
ItemTemplatesParts BuildItemTemplates(eng::Scene& scene, const PlayerArt& art);

}  // namespace scene
