// Base of everything drawn in the world: visibility, sorting layer and order, registry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Affine2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/text/TextRasterizer.h"

namespace eng {

// What a renderer draws into: the pass's draw list, the map from world units to frame
// pixels, the text back end (none on a device without fonts), and the world rectangle
// the frame shows, so that a large mesh can leave out its parts off screen (empty: draw
// everything).
struct RenderContext {
    DrawList* list = nullptr;
    Affine2D view;
    TextRasterizer* text = nullptr;
    Bounds2D visible;
};

// A renderer draws while it is enabled on an active object ("turn off every renderer on
// the player" disables them). Order: sorting layer, then sorting order, then the farther
// (larger z) first, then the renderer that joined the scene first.
class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    bool isVisible() const { return isActiveAndEnabled(); }
    // Index of the sorting layer; an unknown name sorts as "Default" (warned once).
    int sortingLayerIndex() const;
    // When the renderer joined the scene; breaks ties in the drawing order.
    std::uint64_t sequence() const { return sequence_; }

    // The world rectangle the renderer covers this frame; false when it draws nothing.
    // Called in the frame before Draw, with the same context.
    virtual bool WorldBounds(RenderContext& ctx, Bounds2D& out) const = 0;
    virtual void Draw(RenderContext& ctx) const = 0;

    // Live renderers, in the order they joined the scene.
    static const std::vector<Renderer*>& All();

    void Dump(nlohmann::json& out) const override;

protected:
    Renderer() = default;
    Renderer(const Renderer& o);
    void OnAttached() override;
    void OnDetached() override;
    // The world rectangle of a local one under this object's transform.
    Bounds2D TransformBounds(const Bounds2D& local) const;

private:
    std::uint64_t sequence_ = 0;
    size_t registryIndex_ = static_cast<size_t>(-1);
};

}  // namespace eng
