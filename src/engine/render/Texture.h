// A picture the renderer can draw from: CPU pixels plus the identity the device caches it by.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/art/Image.h"

namespace eng {

enum class FilterMode { Point, Bilinear };

// Textures are shared (std::shared_ptr) by sprites, materials and effects. The device
// uploads a texture when first drawn and again after Apply(); it frees its copy when the
// texture goes away.
class Texture {
public:
    Texture(art::Image image, std::string name, FilterMode filter = FilterMode::Bilinear);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> Create(art::Image image, std::string name,
                                           FilterMode filter = FilterMode::Bilinear);
    // A texture of a known size whose pixels `paint` makes when they are first needed
    // (drawn, read or edited): a dialog hidden at start costs nothing until it opens, and
    // a headless run never paints it. A picture of another size is cut or padded to fit.
    static std::shared_ptr<Texture> CreateLazy(int width, int height, std::function<art::Image()> paint,
                                               std::string name, FilterMode filter = FilterMode::Bilinear);
    // The same, but `paint` starts at once on a worker thread (see WorkerPool for what it
    // may touch): a picture on the first screen is ready by the time it is drawn, without
    // holding up the building of the scene. The first use waits for it if need be.
    static std::shared_ptr<Texture> CreateInBackground(int width, int height, std::function<art::Image()> paint,
                                                       std::string name, FilterMode filter = FilterMode::Bilinear);
    // Off for a run that draws nothing: CreateInBackground then leaves the painting to the
    // first use, as CreateLazy does, instead of keeping the workers busy for nobody. On
    // by default; called from the main thread before the textures are made.
    static void SetPaintAhead(bool on);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const art::Image& image() const;
    FilterMode filter() const { return filter_; }
    // False while a lazy texture has not been painted yet.
    bool painted() const { return !paint_; }

    // Change the pixels, then call Apply() so the next frame shows them.
    art::Image& EditImage() {
        image();
        return image_;
    }
    void Apply() { ++version_; }

    // Unique per texture for the life of the process, never reused.
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

    // Calls `visit` with every texture alive now, oldest first: for checks that the art
    // is what it was.
    static void ForEachLive(const std::function<void(const Texture&)>& visit);

    // The device that caches uploads installs this; it is called with the id of every
    // texture that is destroyed. Pass nothing to remove it.
    static void SetReleaseHook(std::function<void(std::uint64_t)> hook);

private:
    // Pixels made on first use; the texture is otherwise read as const, so both mutable.
    mutable art::Image image_;
    mutable std::function<art::Image()> paint_;
    int width_ = 0, height_ = 0;
    std::string name_;
    FilterMode filter_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace eng
