// Packs many small pictures into one atlas picture so that they share one texture.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/art/Image.h"

namespace eng::art {

// A packed picture's place in the atlas, in pixels from the top-left corner.
struct AtlasRegion {
    int x = 0, y = 0, w = 0, h = 0;
};

// Where pictures go in a square atlas of `size` pixels a side: all a sprite needs, and
// known before the pictures are painted (see AtlasRecipe).
struct AtlasLayout {
    int size = 0;
    std::map<std::string, AtlasRegion> regions;
    const AtlasRegion* Find(const std::string& name) const {
        auto it = regions.find(name);
        return it == regions.end() ? nullptr : &it->second;
    }
};

// A layout with its picture; the picture may be left empty where a texture holds it.
struct Atlas : AtlasLayout {
    Image image;
};

class AtlasBuilder {
public:
    // Gap around every picture, filled with copies of its border pixels so that
    // filtering at the edge of a region never picks up a neighbour.
    static constexpr int kPadding = 2;  // pixels: enough for bilinear filtering at 1:1 to 1:2

    // Adds a picture under a unique name; false (and nothing added) for a duplicate or
    // an empty picture.
    bool Add(const std::string& name, Image image);
    size_t size() const { return items_.size(); }

    // Packs everything into a square power-of-two atlas no wider than `maxSize`; the
    // same inputs always give the same layout. Nothing when it does not fit, with the
    // reason in `error`.
    std::optional<Atlas> Build(int maxSize, std::string& error) const;

    // A picture's name and size, for a layout made before the pictures.
    struct Slot {
        std::string name;
        int width = 0, height = 0;
    };
    // The layout Build gives pictures of these sizes (names unique).
    static std::optional<AtlasLayout> Layout(const std::vector<Slot>& slots, int maxSize, std::string& error);

private:
    struct Item {
        std::string name;
        Image image;
    };
    // Shelf packing: rows of pictures sorted by height. Fills `places` (by slot index)
    // and returns false when the slots do not fit into size x size.
    static bool Pack(int size, const std::vector<Slot>& slots, const std::vector<size_t>& order,
                     std::vector<AtlasRegion>& places);
    static void Extrude(Image& atlas, const AtlasRegion& r);

    std::vector<Item> items_;
};

}  // namespace eng::art
