// A UI image: a sprite of the atlas or a picture of its own, tinted by its colour.
#pragma once

#include <memory>
#include <vector>

#include "engine/ui/UIGraphic.h"

namespace eng {

class UIImage : public UIGraphic {
    TW_COMPONENT(UIImage)
public:
    // The sprite drawn stretched over the rectangle; none draws `texture`, or a plain
    // box of the colour when there is none either.
    std::shared_ptr<Sprite> sprite;
    // A whole picture of its own (a downloaded icon). Copies share it.
    std::shared_ptr<Texture> texture;
    // Sprites an animation clip may switch between (entry i by SetAnimatedFrame(i)).
    std::vector<std::shared_ptr<Sprite>> frames;

    void Emit(UIDrawList& out, const UIEmitContext& ctx) const override;
    bool SetAnimatedFrame(int index) override;
    void Dump(nlohmann::json& out) const override;
};

}  // namespace eng
