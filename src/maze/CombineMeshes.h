// Merges the meshes below its object into the object's own mesh, so a whole maze is one draw.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Mesh.h"

// Sits on the maze parent. After the merge the parts keep their objects and colliders
// but lose their mesh filters and renderers; the object's own renderer draws it all.
class CombineMeshes : public eng::Behaviour {
    TW_COMPONENT(CombineMeshes)
public:
    CombineMeshes() = default;

    // Gathers every mesh filter of this object and its active descendants in hierarchy
    // order (this object's first), each with its object's local-to-world transform, and
    // puts them, merged into one list of triangles, into a new mesh of this object.
    // `placed` are meshes of parts that were never given a filter of their own (each with
    // its world transform); they follow this object's own mesh, before the filters below.
    void CombineInOneMesh(const std::vector<eng::CombineInstance>& placed = {});
};
