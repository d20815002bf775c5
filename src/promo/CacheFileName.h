// The name a downloaded file gets in the more-games cache folder, from its address.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class CacheFileName {
public:
    // Longest name used in the cache folder, in bytes.
    static constexpr size_t kMaxBytes = 100;

    // The last segment of the address's path (no query, no fragment), when it is a
    // plain name: letters, digits, ".", "-" and "_", not starting with ".", at most
    // kMaxBytes. Anything else (empty, "..", an escaped slash, a long name) gives nothing,
    // so a file from the network can only ever land directly inside the cache folder.
    static std::optional<std::string> FromUrl(std::string_view url);
    static bool IsPlain(std::string_view name);
};
