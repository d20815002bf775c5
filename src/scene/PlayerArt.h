// The pictures of play (player, shots, items, key, flare, marks, blood, controls), drawn in code.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/art/AtlasBuilder.h"
#include "engine/render/art/AtlasRecipe.h"

namespace scene {

class PlayerArt {
public:
    // Pixels per world unit, as the dungeon's tiles, so that both look equally sharp.
    static constexpr int kPixelsPerUnit = 128;
    static constexpr int kAtlasSize = 2048;
    // Walk frames of the player: feet apart, together, the other way, together.
    static constexpr int kWalkFrames = 4;

    // Region names.
    static std::string PlayerFrame(int i);  // "player0" ... looking down (-y)
    static constexpr const char* kBullet = "bullet";
    static constexpr const char* kGoldPile = "goldPile";
    static constexpr const char* kGoldBars = "goldBars";
    static constexpr const char* kAmmoBox = "ammoBox";
    static constexpr const char* kRocketItem = "rocketItem";
    static constexpr const char* kKey = "key";
    static constexpr const char* kFlare = "flare";
    static constexpr const char* kMark = "mark";
    static constexpr const char* kBlood = "blood";
    static constexpr const char* kSpark = "spark";
    static constexpr const char* kGlow = "glow";
    // One picture per pad button, each pointing its own way: turned sprites of one arrow
    // would do on a GPU, but SDL's software renderer blits quarter-turned quads unturned.
    static constexpr const char* kPadUp = "padUp";
    static constexpr const char* kPadDown = "padDown";
    static constexpr const char* kPadLeft = "padLeft";
    static constexpr const char* kPadRight = "padRight";
    static constexpr const char* kPadHub = "padHub";
    static constexpr const char* kShootButton = "shootButton";
    static constexpr const char* kLightButton = "lightButton";
    static constexpr const char* kMarkButton = "markButton";
    static constexpr const char* kPauseButton = "pauseButton";
    static constexpr const char* kAmmoIcon = "ammoIcon";
    static constexpr const char* kFlareIcon = "flareIcon";
    static constexpr const char* kMarkIcon = "markIcon";
    static constexpr const char* kBubble = "bubble";
    static constexpr const char* kCounterPlate = "counterPlate";  // the round badge of a count

    // The atlas; the same picture every run.
    static eng::art::Atlas Paint();
    // The atlas's pieces, which the start hands to the workers (Ahead().Start()), one job
    // a piece; the texture of the first Make packs what they painted, later ones paint anew.
    static eng::art::AtlasRecipe& Ahead();
    // The key alone, `scale` times the atlas's size (76 x 40 pixels at 1).
    static eng::art::Image KeyPicture(float scale);

    // The atlas as one texture; sprites share it and keep it alive. Its pixels are
    // packed from the pieces when it is first drawn.
    static std::shared_ptr<const PlayerArt> Make();
    // A sprite of a region; `width` > 0 sizes it to that many world units across
    // (objects then keep a scale of 1, which scale clips return to).
    std::shared_ptr<eng::Sprite> Sprite(const std::string& region, float width = 0,
                                        eng::Vec2 pivot = {0.5f, 0.5f}) const;

private:
    static eng::art::AtlasRecipe Recipe();
    static eng::art::Atlas Pack(eng::art::AtlasRecipe& recipe);

    eng::art::Atlas atlas_;
    std::shared_ptr<eng::Texture> texture_;
};

}  // namespace scene
