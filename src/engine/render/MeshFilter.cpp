// The mesh filter's copy-on-change mesh.
#include "engine/render/MeshFilter.h"

#include <nlohmann/json.hpp>

namespace eng {

Mesh& MeshFilter::mesh() {
    if (!sharedMesh) sharedMesh = std::make_shared<Mesh>();
    else if (sharedMesh.use_count() > 1) sharedMesh = std::make_shared<Mesh>(*sharedMesh);
    // Asked for to be changed: what was worked out from the lists is made again when next
    // drawn, even when the change keeps every size.
    sharedMesh->MarkChanged();
    return *sharedMesh;
}

void MeshFilter::Dump(nlohmann::json& out) const {
    out["vertexCount"] = sharedMesh ? sharedMesh->vertexCount() : 0;
    out["triangleCount"] = sharedMesh ? sharedMesh->triangleCount() : 0;
}

}  // namespace eng
