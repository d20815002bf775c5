// Pictures for the render demo and benchmark, drawn in code from fixed seeds.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/art/AtlasBuilder.h"

namespace demo {

// Every demo picture in one atlas texture: "floor", "wall", "player", "zombie", "coin",
// "blood", "torch", "bubble".
class DemoArt {
public:
    static constexpr int kTile = 64;           // pixels per maze cell
    static constexpr float kPixelsPerUnit = 64;

    DemoArt();
    const std::shared_ptr<eng::Texture>& texture() const { return texture_; }
    const eng::art::Atlas& atlas() const { return atlas_; }
    std::shared_ptr<eng::Sprite> Sprite(const std::string& name) const;
    // Mesh texture coordinates (from the bottom-left) of a region.
    void MeshUv(const std::string& name, eng::Vec2& uvMin, eng::Vec2& uvMax) const;

private:
    eng::art::Atlas atlas_;
    std::shared_ptr<eng::Texture> texture_;
};

}  // namespace demo
