// An atlas as a list of piece recipes of known sizes, each of which a worker may paint.
#pragma once

#include <functional>
#include <future>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/art/AtlasBuilder.h"

namespace eng::art {

// Each piece's size is given with its recipe, so the layout (the regions the sprites
// use) is known before anything is painted, and a texture can wait for its pixels until
// it is first drawn. One job per piece instead of one for the whole atlas: the workers
// share a large atlas, so whoever waits for it waits for its longest piece rather than
// for all of them in a row. Start() hands every piece to the workers and then the
// packing, which therefore only ever waits for pieces already taken by a worker; Build()
// returns that atlas, or paints and packs on the spot when nothing was started. Either
// way the atlas is the same picture. Start and Build are called from one thread; a
// Build after the first paints anew.
class AtlasRecipe {
public:
    explicit AtlasRecipe(int maxSize) : maxSize_(maxSize) {}

    // `paint` must be a pure recipe (see WorkerPool for what it may touch) and paint a
    // picture of `width` x `height` (an empty size adds nothing); one of another size is
    // cut or padded to it, and Build says so. Names are unique.
    void Add(std::string name, int width, int height, std::function<Image()> paint);
    size_t size() const { return pieces_.size(); }

    // Where the pieces go; nothing, with the reason in `error`, when they do not fit.
    std::optional<AtlasLayout> Layout(std::string& error) const;
    void Start();
    // The atlas in that layout, or nothing when it does not fit; `error` is not empty
    // when a piece was not of its size (the atlas is still made) or nothing fits.
    std::optional<Atlas> Build(std::string& error);

private:
    struct Piece {
        AtlasBuilder::Slot slot;
        std::function<Image()> paint;
    };
    struct Packed {
        std::optional<Atlas> atlas;
        std::string error;
    };
    static Packed Pack(const std::vector<AtlasBuilder::Slot>& slots, std::vector<Image> pictures, int maxSize);
    std::vector<AtlasBuilder::Slot> Slots() const;

    int maxSize_;
    std::vector<Piece> pieces_;
    std::future<Packed> pending_;
};

}  // namespace eng::art
