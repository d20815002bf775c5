// An atlas as a list of piece recipes, each of which a worker may paint on its own.
#pragma once

#include <functional>
#include <future>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/art/AtlasBuilder.h"

namespace eng::art {

// One job per piece instead of one for the whole atlas: the workers share a large atlas
// between them, so whoever waits for it waits for its longest piece rather than for all
// of them in a row. Start() hands every piece to the workers and then the packing, which
// therefore only ever waits for pieces already taken by a worker; Build() returns that
// atlas, or paints and packs on the spot when nothing was started. The pieces go in in
// the order they were added, so the atlas is the same picture either way. Start and
// Build are called from one thread; a Build after the first paints anew.
class AtlasRecipe {
public:
    explicit AtlasRecipe(int maxSize) : maxSize_(maxSize) {}

    // `paint` must be a pure recipe (see WorkerPool for what it may touch).
    void Add(std::string name, std::function<Image()> paint) { pieces_.emplace_back(std::move(name), std::move(paint)); }
    size_t size() const { return pieces_.size(); }

    void Start();
    // As AtlasBuilder::Build into an atlas no wider than the size given at construction.
    std::optional<Atlas> Build(std::string& error);

private:
    struct Packed {
        std::optional<Atlas> atlas;
        std::string error;
    };
    static Packed Pack(std::vector<std::pair<std::string, Image>> pictures, int maxSize);

    int maxSize_;
    std::vector<std::pair<std::string, std::function<Image()>>> pieces_;
    std::future<Packed> pending_;
};

}  // namespace eng::art
