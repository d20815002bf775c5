// Laying out an atlas from its pieces' sizes; painting the pieces on the workers and
// packing them there, or all on the spot.
#include "engine/render/art/AtlasRecipe.h"

#include <memory>

#include "engine/core/WorkerPool.h"

namespace eng::art {

void AtlasRecipe::Add(std::string name, int width, int height, std::function<Image()> paint) {
    if (width <= 0 || height <= 0) return;  // an empty picture has no place, as in AtlasBuilder
    pieces_.push_back({{std::move(name), width, height}, std::move(paint)});
}

std::vector<AtlasBuilder::Slot> AtlasRecipe::Slots() const {
    std::vector<AtlasBuilder::Slot> slots;
    slots.reserve(pieces_.size());
    for (const Piece& p : pieces_) slots.push_back(p.slot);
    return slots;
}

std::optional<AtlasLayout> AtlasRecipe::Layout(std::string& error) const {
    return AtlasBuilder::Layout(Slots(), maxSize_, error);
}

AtlasRecipe::Packed AtlasRecipe::Pack(const std::vector<AtlasBuilder::Slot>& slots, std::vector<Image> pictures,
                                      int maxSize) {
    Packed out;
    AtlasBuilder b;
    for (size_t i = 0; i < slots.size(); ++i) {
        const AtlasBuilder::Slot& s = slots[i];
        Image& picture = pictures[i];
        // Held to its size, so the atlas keeps the layout the sprites were made with.
        if (picture.width() != s.width || picture.height() != s.height) {
            out.error += s.name + " is " + std::to_string(picture.width()) + " x " + std::to_string(picture.height()) +
                         " pixels, not " + std::to_string(s.width) + " x " + std::to_string(s.height) + "; ";
            picture = picture.Crop(0, 0, s.width, s.height);
        }
        b.Add(s.name, std::move(picture));
    }
    std::string error;
    out.atlas = b.Build(maxSize, error);
    out.error += error;
    return out;
}

void AtlasRecipe::Start() {
    if (pending_.valid()) return;
    auto painted = std::make_shared<std::vector<std::future<Image>>>();
    for (const Piece& p : pieces_) painted->push_back(WorkerPool::Run(p.paint));
    // Posted after every piece: by the time a worker takes it, each piece is done or
    // being painted on another worker, so waiting for them cannot hold up the queue.
    pending_ = WorkerPool::Run([painted, slots = Slots(), maxSize = maxSize_] {
        std::vector<Image> pictures;
        for (auto& future : *painted) pictures.push_back(future.get());
        return Pack(slots, std::move(pictures), maxSize);
    });
}

std::optional<Atlas> AtlasRecipe::Build(std::string& error) {
    Packed packed;
    if (pending_.valid()) {
        packed = pending_.get();
    } else {
        std::vector<Image> pictures;
        for (const Piece& p : pieces_) pictures.push_back(p.paint());
        packed = Pack(Slots(), std::move(pictures), maxSize_);
    }
    error = packed.error;
    return std::move(packed.atlas);
}

}  // namespace eng::art
