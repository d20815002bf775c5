// Holds the mesh an object draws; template copies share it until one asks to change it.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshFilter : public Component {
    TW_COMPONENT(MeshFilter)
public:
    // Shared between the copies of a template: 3600 tiles keep one quad.
    std::shared_ptr<Mesh> sharedMesh;

    // This filter's own mesh to change: made when there is none, and copied first when
    // others share it, so that changing it changes only this object. Counts as a change
    // (Mesh::MarkChanged); a reference kept for changes in later frames calls it itself.
    Mesh& mesh();

    void Dump(nlohmann::json& out) const override;
};

}  // namespace eng
