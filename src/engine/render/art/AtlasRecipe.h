// An atlas as a list of piece recipes, each of which a worker may paint on its own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Prepared.h"
#include "engine/render/art/AtlasBuilder.h"

namespace eng::art {

// One job per piece instead of one for the whole atlas: the workers share a large atlas
// between them, so whoever waits for it waits for its longest piece rather than for all
// of them in a row. Start() hands every piece to the workers; Build() packs them in the
// order they were added, taking each from its worker or painting it on the spot, so the
// atlas is the same picture either way. Start and Build are called from one thread.
class AtlasRecipe {
public:
    // `paint` must be a pure recipe (see WorkerPool for what it may touch).
    void Add(std::string name, std::function<Image()> paint) {
        pieces_.emplace_back(std::move(name), Prepared<Image>(std::move(paint)));
    }
    size_t size() const { return pieces_.size(); }

    void Start() {
        for (auto& piece : pieces_) piece.second.Start();
    }
    // As AtlasBuilder::Build; the pieces started are used up, later builds paint anew.
    std::optional<Atlas> Build(int maxSize, std::string& error) {
        AtlasBuilder b;
        for (auto& [name, piece] : pieces_) b.Add(name, piece.Take());
        return b.Build(maxSize, error);
    }

private:
    std::vector<std::pair<std::string, Prepared<Image>>> pieces_;
};

}  // namespace eng::art
