// The zombies' pictures, drawn in code into one atlas: several looks of hands and of heads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/art/AtlasBuilder.h"
#include "engine/render/art/AtlasRecipe.h"

namespace scene {

// Seen from above, looking up the picture (+y, the zombie's facing). The head part holds
// the shoulders and the head; the hands part holds two arms stretched forward from the
// shoulder line, which sits on the picture's centre, so both parts share one pivot.
class ZombieArt {
public:
    // Pixels per world unit, as the dungeon's tiles and the player.
    static constexpr int kPixelsPerUnit = 128;
    // Pixels. 0.75 units square: a zombie is a little broader than its 0.6-unit body
    // so the shoulders overhang it, as a person's do.
    static constexpr int kPartSize = 96;
    static constexpr int kAtlasSize = 512;
    static constexpr int kHandLooks = 3;
    static constexpr int kHeadLooks = 4;

    static std::string HandRegion(int look);  // "zombieHands0" ...
    static std::string HeadRegion(int look);  // "zombieHead0" ...

    // The atlas; the same picture every run.
    static eng::art::Atlas Paint();
    // Its pieces, which the start hands to the workers (Ahead().Start()), one job a piece.
    static eng::art::AtlasRecipe& Ahead();

    // The atlas as one texture, made once per process; its pixels are packed from the
    // pieces when it is first drawn.
    static const ZombieArt& Get();
    std::vector<std::shared_ptr<eng::Sprite>> HandSprites() const;
    std::vector<std::shared_ptr<eng::Sprite>> HeadSprites() const;
    // The regions alone: the pixels live in the texture.
    const eng::art::Atlas& atlas() const { return atlas_; }

private:
    static eng::art::AtlasRecipe Recipe();
    static eng::art::Atlas Pack(eng::art::AtlasRecipe& recipe);

    std::shared_ptr<eng::Sprite> Region(const std::string& name) const;

    eng::art::Atlas atlas_;
    std::shared_ptr<eng::Texture> texture_;
};

}  // namespace scene
