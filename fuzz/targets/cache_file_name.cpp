// Fuzz target: the cache file name taken from an icon's address.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "promo/CacheFileName.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    const std::string url(reinterpret_cast<const char*>(data), size);
    auto name = CacheFileName::FromUrl(url);
    if (!name) return 0;
    // A name that can only ever be a file directly inside the cache folder.
    fuzz::Check(!name->empty() && name->size() <= CacheFileName::kMaxBytes, "a name empty or too long");
    fuzz::Check(name->front() != '.', "a name starting with a dot");
    fuzz::Check(name->find_first_of("/\\%\0", 0, 4) == std::string::npos, "a name with a separator or an escape");
    fuzz::Check(CacheFileName::IsPlain(*name), "a name that is not plain");
    fuzz::Check(url.find(*name) != std::string::npos, "a name not taken from the address");
    return 0;
}
