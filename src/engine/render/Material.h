// A material: the texture and colour a mesh is drawn with.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

enum class BlendMode { Alpha, Additive, Multiply };

// Shared by every renderer that uses it (std::shared_ptr), so changing one changes all,
// like the three wall materials of the maze.
class Material {
public:
    std::string name;
    std::shared_ptr<Texture> texture;  // none: the vertex colours alone
    Color color = Color::White();      // multiplies the texture and the vertex colours
    BlendMode blend = BlendMode::Alpha;

    static std::shared_ptr<Material> Create(std::string name, std::shared_ptr<Texture> texture,
                                            Color color = Color::White()) {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        m->texture = std::move(texture);
        m->color = color;
        return m;
    }
};

}  // namespace eng
