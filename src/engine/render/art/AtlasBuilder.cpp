// Shelf packing of pictures into a power-of-two atlas with extruded borders.
#include "engine/render/art/AtlasBuilder.h"

#include <algorithm>

namespace eng::art {

bool AtlasBuilder::Add(const std::string& name, Image image) {
    // An empty picture would give Extrude a region with no pixel to copy from, and its clamp an
    // upper bound of -1.
    if (image.empty()) return false;
    // Layout keys its regions by name, so two pictures of one name would end up drawn over each
    // other in a single region.
    for (const Item& it : items_)
        if (it.name == name) return false;
    items_.push_back({name, std::move(image)});
    return true;
}

// Fills a shelf left to right, then opens the next above which nothing moves again. In a 64-pixel
// atlas, two 30 x 20 pictures take 34 x 24 each with padding: the first lands at (2, 2), the
// second would reach 68, so it starts a shelf at y = 24 and lands at (2, 26).
bool AtlasBuilder::Pack(int size, const std::vector<Slot>& slots, const std::vector<size_t>& order,
                        std::vector<AtlasRegion>& places) {
    places.assign(slots.size(), {});
    int x = 0, y = 0, shelf = 0;
    for (size_t idx : order) {
        const Slot& slot = slots[idx];
        int w = slot.width + 2 * kPadding, h = slot.height + 2 * kPadding;
        if (w > size || h > size) return false;
        if (x + w > size) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        if (y + h > size) return false;
        places[idx] = {x + kPadding, y + kPadding, slot.width, slot.height};
        x += w;
        shelf = std::max(shelf, h);
    }
    return true;
}

// Reads its source pixels from the atlas itself, so the picture must already be copied into the
// region.
void AtlasBuilder::Extrude(Image& atlas, const AtlasRegion& r) {
    for (int y = -kPadding; y < r.h + kPadding; ++y)
        for (int x = -kPadding; x < r.w + kPadding; ++x) {
            if (x >= 0 && y >= 0 && x < r.w && y < r.h) continue;
            // The nearest picture pixel: a column at -2 takes column 0, and the padding's corners
            // take the picture's corner pixels.
            int sx = std::clamp(x, 0, r.w - 1), sy = std::clamp(y, 0, r.h - 1);
            atlas.Set(r.x + x, r.y + y, atlas.At(r.x + sx, r.y + sy));
        }
}

std::optional<AtlasLayout> AtlasBuilder::Layout(const std::vector<Slot>& slots, int maxSize, std::string& error) {
    std::vector<size_t> order(slots.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Tall pictures first keeps shelves tight; the name breaks ties so the layout never
    // depends on the order of Add calls between equal sizes.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Slot &sa = slots[a], &sb = slots[b];
        if (sa.height != sb.height) return sa.height > sb.height;
        if (sa.width != sb.width) return sa.width > sb.width;
        return sa.name < sb.name;
    });
    std::vector<AtlasRegion> places;
    // Tries 16, 32, 64 and so on, so a `maxSize` of 100 allows 64 at most and one below 16 always
    // fails. No slots at all give a 16-pixel layout.
    for (int size = 16; size <= maxSize; size *= 2) {
        if (!Pack(size, slots, order, places)) continue;
        AtlasLayout layout;
        layout.size = size;
        for (size_t i = 0; i < slots.size(); ++i) layout.regions[slots[i].name] = places[i];
        return layout;
    }
    error = std::to_string(slots.size()) + " pictures do not fit into an atlas of " + std::to_string(maxSize) +
            " x " + std::to_string(maxSize) + " pixels";
    return std::nullopt;
}

std::optional<Atlas> AtlasBuilder::Build(int maxSize, std::string& error) const {
    std::vector<Slot> slots;
    slots.reserve(items_.size());
    for (const Item& it : items_) slots.push_back({it.name, it.image.width(), it.image.height()});
    std::optional<AtlasLayout> layout = Layout(slots, maxSize, error);
    if (!layout) return std::nullopt;
    Atlas atlas;
    atlas.image = Image(layout->size, layout->size);
    for (const Item& it : items_) {
        const AtlasRegion& r = layout->regions.at(it.name);
        atlas.image.Copy(it.image, r.x, r.y);
        Extrude(atlas.image, r);
    }
    // Moves only the base part, leaving the image as painted; it comes last because the loop reads
    // its regions from `layout`.
    static_cast<AtlasLayout&>(atlas) = std::move(*layout);
    return atlas;
}

}  // namespace eng::art
