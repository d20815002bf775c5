// Fuzz target: a downloaded picture through HttpTransfer::picture(), as a reply body and as
// a cached icon read back from the icon folder; both must agree.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransfer.h"
#include "engine/render/Texture.h"
#include "engine/sdl/CurlHttpBackend.h"
#include "engine/sdl/SdlPictureDecoder.h"
#include "promo/CacheFolder.h"

namespace {

// The largest picture the game decodes.
constexpr std::uint64_t kMaxPixels = 4096ull * 4096ull;

eng::HttpClient& Client() {
    static eng::HttpClient client(std::make_unique<eng::CurlHttpBackend>(), std::make_unique<eng::SdlPictureDecoder>());
    return client;
}

// A picture is within the limit; a refusal says why and is logged.
void CheckOutcome(const std::shared_ptr<eng::Texture>& picture, eng::HttpTransfer& t) {
    if (picture) {
        fuzz::Check(picture->width() > 0 && picture->height() > 0, "a picture of no pixels");
        fuzz::Check(std::uint64_t(picture->width()) * std::uint64_t(picture->height()) <= kMaxPixels,
                    "a picture beyond the limit");
        return;
    }
    fuzz::Check(!t.error().empty(), "a refused picture without a reason");
    fuzz::Check(eng::Log::Contains("refused: " + t.error()), "a refused picture without a log line");
}

// The cached icon: the file the catalogue screen wrote, read back through its address.
std::shared_ptr<eng::HttpTransfer> ReadCached(const std::uint8_t* data, std::size_t size) {
    const std::string path = (fuzz::ScratchFolder() / "icon.png").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    auto t = Client().Get(CacheFolder::FileUrl(path));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!t->done() && std::chrono::steady_clock::now() < end) Client().Poll();
    fuzz::Check(t->done() && t->success(), "a cached icon that cannot be read back");
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    static const eng::SdlPictureDecoder decoder;
    eng::HttpTransfer downloaded("https://games.example/icon.png", &decoder);
    downloaded.Finish(eng::HttpResult{true, 200, "", std::string(reinterpret_cast<const char*>(data), size)});
    const auto picture = downloaded.picture();
    CheckOutcome(picture, downloaded);

    auto cached = ReadCached(data, size);
    const auto again = cached->picture();
    CheckOutcome(again, *cached);
    fuzz::Check(!picture == !again, "a cached icon decodes otherwise than its download");
    if (picture && again)
        fuzz::Check(picture->width() == again->width() && picture->height() == again->height() &&
                        picture->image().pixels() == again->image().pixels(),
                    "a cached icon decodes otherwise than its download");
    return 0;
}
