// Texture identity and the release notice to the device.
#include "engine/render/Texture.h"

namespace eng {
namespace {
std::uint64_t g_nextId = 1;
std::function<void(std::uint64_t)>& Hook() {
    static std::function<void(std::uint64_t)> hook;
    return hook;
}
}  // namespace

Texture::Texture(art::Image image, std::string name, FilterMode filter)
    : image_(std::move(image)), name_(std::move(name)), filter_(filter), id_(g_nextId++) {
    // Made before the first texture, so destroyed after the last (textures in statics).
    Hook();
}

Texture::~Texture() {
    if (Hook()) Hook()(id_);
}

std::shared_ptr<Texture> Texture::Create(art::Image image, std::string name, FilterMode filter) {
    return std::make_shared<Texture>(std::move(image), std::move(name), filter);
}

void Texture::SetReleaseHook(std::function<void(std::uint64_t)> hook) { Hook() = std::move(hook); }

}  // namespace eng
