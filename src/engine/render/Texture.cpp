// Texture identity and the release notice to the device.
#include "engine/render/Texture.h"

#include <algorithm>
#include <map>

#include "engine/core/WorkerPool.h"

namespace eng {
namespace {
std::uint64_t g_nextId = 1;
bool g_paintAhead = true;
std::function<void(std::uint64_t)>& Hook() {
    static std::function<void(std::uint64_t)> hook;
    return hook;
}
// Live textures by id, so a walk goes in the order they were made.
std::map<std::uint64_t, const Texture*>& Live() {
    static std::map<std::uint64_t, const Texture*> live;
    return live;
}
}  // namespace

Texture::Texture(art::Image image, std::string name, FilterMode filter)
    : image_(std::move(image)),
      width_(image_.width()),
      height_(image_.height()),
      name_(std::move(name)),
      filter_(filter),
      id_(g_nextId++) {
    // Made before the first texture, so destroyed after the last (textures in statics).
    Hook();
    Live()[id_] = this;
}

Texture::~Texture() {
    Live().erase(id_);
    if (Hook()) Hook()(id_);
}

void Texture::ForEachLive(const std::function<void(const Texture&)>& visit) {
    for (const auto& [id, texture] : Live()) visit(*texture);
}

std::shared_ptr<Texture> Texture::Create(art::Image image, std::string name, FilterMode filter) {
    return std::make_shared<Texture>(std::move(image), std::move(name), filter);
}

std::shared_ptr<Texture> Texture::CreateLazy(int width, int height, std::function<art::Image()> paint,
                                             std::string name, FilterMode filter) {
    auto t = std::make_shared<Texture>(art::Image(), std::move(name), filter);
    t->width_ = std::max(0, width);
    t->height_ = std::max(0, height);
    t->paint_ = std::move(paint);
    return t;
}

std::shared_ptr<Texture> Texture::CreateInBackground(int width, int height, std::function<art::Image()> paint,
                                                     std::string name, FilterMode filter) {
    if (!paint || !g_paintAhead) return CreateLazy(width, height, std::move(paint), std::move(name), filter);
    // std::function wants a copyable callable, so the one-shot future is shared.
    auto pending = std::make_shared<std::future<art::Image>>(WorkerPool::Run(std::move(paint)));
    return CreateLazy(width, height, [pending] { return pending->get(); }, std::move(name), filter);
}

const art::Image& Texture::image() const {
    if (paint_) {
        auto paint = std::move(paint_);
        paint_ = nullptr;
        image_ = paint ? paint() : art::Image();
        if (image_.width() != width_ || image_.height() != height_) image_ = image_.Crop(0, 0, width_, height_);
    }
    return image_;
}

void Texture::SetReleaseHook(std::function<void(std::uint64_t)> hook) { Hook() = std::move(hook); }

void Texture::SetPaintAhead(bool on) { g_paintAhead = on; }

}  // namespace eng
