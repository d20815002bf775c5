// Shelf packing of pictures into a power-of-two atlas with extruded borders.
#include "engine/render/art/AtlasBuilder.h"

#include <algorithm>

namespace eng::art {

// Collects uniquely named pictures and lays them out on shelves in the smallest square that holds
// them, trying 16 pixels and doubling. Layout works on indices only, so a failed size costs no
// pixel work; pictures are copied and their borders extruded once a size fits. Names must be
// unique because they key the finished regions and settle ties in the sort.
bool AtlasBuilder::Add(const std::string& name, Image image) {
    if (image.empty()) return false;
    for (const Item& it : items_)
        if (it.name == name) return false;
    items_.push_back({name, std::move(image)});
    return true;
}

bool AtlasBuilder::Pack(int size, const std::vector<size_t>& order, std::vector<AtlasRegion>& places) const {
    places.assign(items_.size(), {});
    int x = 0, y = 0, shelf = 0;
    for (size_t idx : order) {
        const Image& img = items_[idx].image;
        // Padding counts on both sides, so neighbouring pictures end up two paddings apart.
        int w = img.width() + 2 * kPadding, h = img.height() + 2 * kPadding;
        if (w > size || h > size) return false;
        // Opens a new shelf below the tallest picture of this one. In a 64-pixel atlas, 28 x 28
        // pictures take 32 each: two land at (2, 2) and (34, 2), the third at (2, 34).
        if (x + w > size) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        if (y + h > size) return false;
        // Stored under the item's own index, not its sorted position; the region leaves out the
        // padding.
        places[idx] = {x + kPadding, y + kPadding, img.width(), img.height()};
        x += w;
        shelf = std::max(shelf, h);
    }
    return true;
}

void AtlasBuilder::Extrude(Image& atlas, const AtlasRegion& r) {
    for (int y = -kPadding; y < r.h + kPadding; ++y)
        for (int x = -kPadding; x < r.w + kPadding; ++x) {
            if (x >= 0 && y >= 0 && x < r.w && y < r.h) continue;
            // Clamping finds the nearest picture pixel, so corners of the gap repeat the corner
            // pixel. Only pixels inside the picture are read and only those outside written, so
            // the loop order does not matter.
            int sx = std::clamp(x, 0, r.w - 1), sy = std::clamp(y, 0, r.h - 1);
            atlas.Set(r.x + x, r.y + y, atlas.At(r.x + sx, r.y + sy));
        }
}

std::optional<Atlas> AtlasBuilder::Build(int maxSize, std::string& error) const {
    std::vector<size_t> order(items_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Tall pictures first keeps shelves tight; the name breaks ties so the layout never
    // depends on the order of Add calls between equal sizes.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Image &ia = items_[a].image, &ib = items_[b].image;
        if (ia.height() != ib.height()) return ia.height() > ib.height();
        if (ia.width() != ib.width()) return ia.width() > ib.width();
        return items_[a].name < items_[b].name;
    });
    std::vector<AtlasRegion> places;
    // Only powers of two are tried: a limit of 1000 stops at 512. With no pictures, the 16-pixel
    // size succeeds at once.
    for (int size = 16; size <= maxSize; size *= 2) {
        if (!Pack(size, order, places)) continue;
        Atlas atlas;
        atlas.image = Image(size, size);
        for (size_t i = 0; i < items_.size(); ++i) {
            // Must precede Extrude, which reads the border pixels back from the atlas.
            atlas.image.Copy(items_[i].image, places[i].x, places[i].y);
            Extrude(atlas.image, places[i]);
            atlas.regions[items_[i].name] = places[i];
        }
        return atlas;
    }
    // Reached when no size fitted, or when the limit is below 16 and none was tried.
    error = std::to_string(items_.size()) + " pictures do not fit into an atlas of " +
            std::to_string(maxSize) + " x " + std::to_string(maxSize) + " pixels";
    return std::nullopt;
}

}  // namespace eng::art
