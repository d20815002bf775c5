// The mesh merge of the maze parent.
#include "maze/CombineMeshes.h"

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

void CombineMeshes::CombineInOneMesh(const std::vector<eng::CombineInstance>& placed) {
    eng::MeshFilter* own = gameObject().GetComponent<eng::MeshFilter>();
    if (!own) {
        eng::Log::Warning("CombineMeshes: " + gameObject().name + " has no mesh filter, nothing merged");
        return;
    }
    eng::MeshRenderer* ownRenderer = gameObject().GetComponent<eng::MeshRenderer>();
    std::vector<eng::MeshFilter*> filters = gameObject().GetComponentsInChildren<eng::MeshFilter>();
    // The parts' meshes are kept alive here until merged: their filters are going.
    std::vector<std::shared_ptr<eng::Mesh>> meshes;
    std::vector<eng::CombineInstance> parts;
    meshes.reserve(filters.size());
    parts.reserve(filters.size() + placed.size());
    for (eng::MeshFilter* f : filters) {
        meshes.push_back(f->sharedMesh);
        parts.push_back({f->sharedMesh.get(), f->transform().localToWorldMatrix()});
        if (f == own) {
            parts.insert(parts.end(), placed.begin(), placed.end());
            continue;
        }
        eng::GameObject& part = f->gameObject();
        eng::MeshRenderer* r = part.GetComponent<eng::MeshRenderer>();
        if (r == ownRenderer) continue;
        if (r) eng::Engine::Destroy(r);
        eng::Engine::Destroy(f);
    }
    auto merged = std::make_shared<eng::Mesh>();
    merged->name = gameObject().name + " merged";
    merged->CombineMeshes(parts);
    own->sharedMesh = std::move(merged);
}
