// Draws a 3D mesh in perspective under the object's full pose, in one colour, lit.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render3d/Mesh3D.h"

namespace eng {

// Every live renderer is drawn by each Camera3D while it is enabled on an active object.
// A colour with alpha below 1 is translucent: blended over what lies behind it, which
// the far-to-near order has drawn already.
class MeshRenderer3D : public Component {
    TW_COMPONENT(MeshRenderer3D)
public:
    // Shared by all copies of a template.
    std::shared_ptr<const Mesh3D> mesh;
    Color color = Color::White();

    bool translucent() const { return color.a < 1.0f; }
    bool isVisible() const { return isActiveAndEnabled() && mesh; }
    std::uint64_t sequence() const { return sequence_; }

    // Live renderers, in the order they joined the scene.
    static const std::vector<MeshRenderer3D*>& All();

    void Dump(nlohmann::json& out) const override;

protected:
    void OnAttached() override;
    void OnDetached() override;

private:
    std::uint64_t sequence_ = 0;
    // Its place in the list All() returns, while attached.
    size_t slot_ = 0;
};

}  // namespace eng
