// The installed URL opener and the log line every opened address leaves.
#include "engine/core/UrlOpener.h"

#include "engine/core/Log.h"
#include "engine/core/NullUrlOpener.h"

namespace eng {
namespace {
std::unique_ptr<UrlOpener>& Slot() {
    static std::unique_ptr<UrlOpener> opener = std::make_unique<NullUrlOpener>();
    return opener;
}
}  // namespace

void UrlOpener::Open(const std::string& address) {
    Log::Write("open url: " + address);
    if (address.empty()) return;
    Current().OpenAddress(address);
}

void UrlOpener::Install(std::unique_ptr<UrlOpener> opener) {
    if (opener) Slot() = std::move(opener);
}

UrlOpener& UrlOpener::Current() { return *Slot(); }

}  // namespace eng
