// The pictures of the cross-promotion: the placeholder game icon and the "new" badge.
#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace scene {

// The icon a more-games slot shows until the game's own arrives, `pixels` square; the
// texture is named "null_game", the name the slots never release.
std::shared_ptr<eng::Texture> NullGameIcon(int pixels);
// A red badge with a white mark, `size` world units across, for buttons not yet used.
std::shared_ptr<eng::Sprite> NewBadge(float size);

}  // namespace scene
