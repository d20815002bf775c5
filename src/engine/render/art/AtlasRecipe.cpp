// Painting an atlas's pieces on the workers and packing them there, or all on the spot.
#include "engine/render/art/AtlasRecipe.h"

#include <memory>

#include "engine/core/WorkerPool.h"

namespace eng::art {

AtlasRecipe::Packed AtlasRecipe::Pack(std::vector<std::pair<std::string, Image>> pictures, int maxSize) {
    AtlasBuilder b;
    for (auto& [name, image] : pictures) b.Add(name, std::move(image));
    Packed out;
    out.atlas = b.Build(maxSize, out.error);
    return out;
}

void AtlasRecipe::Start() {
    if (pending_.valid()) return;
    auto painted = std::make_shared<std::vector<std::pair<std::string, std::future<Image>>>>();
    for (const auto& [name, paint] : pieces_) painted->emplace_back(name, WorkerPool::Run(paint));
    // Posted after every piece: by the time a worker takes it, each piece is done or
    // being painted on another worker, so waiting for them cannot hold up the queue.
    pending_ = WorkerPool::Run([painted, maxSize = maxSize_] {
        std::vector<std::pair<std::string, Image>> pictures;
        for (auto& [name, future] : *painted) pictures.emplace_back(name, future.get());
        return Pack(std::move(pictures), maxSize);
    });
}

std::optional<Atlas> AtlasRecipe::Build(std::string& error) {
    Packed packed;
    if (pending_.valid()) {
        packed = pending_.get();
    } else {
        std::vector<std::pair<std::string, Image>> pictures;
        for (const auto& [name, paint] : pieces_) pictures.emplace_back(name, paint());
        packed = Pack(std::move(pictures), maxSize_);
    }
    error = packed.error;
    return std::move(packed.atlas);
}

}  // namespace eng::art
