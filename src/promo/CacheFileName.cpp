// Cache file names: the last path segment of an address, accepted only when plain.
#include "promo/CacheFileName.h"

namespace {

bool PlainChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

// The path of an address: after "scheme://authority", before "?" or "#".
std::string_view PathOf(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    if (size_t scheme = url.find("://"); scheme != std::string_view::npos) {
        std::string_view rest = url.substr(scheme + 3);
        size_t slash = rest.find('/');
        return slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    }
    return url;
}

}  // namespace

bool CacheFileName::IsPlain(std::string_view name) {
    if (name.empty() || name.size() > kMaxBytes || name.front() == '.') return false;
    for (char c : name)
        if (!PlainChar(c)) return false;
    return true;
}

std::optional<std::string> CacheFileName::FromUrl(std::string_view url) {
    std::string_view path = PathOf(url);
    size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!IsPlain(last)) return std::nullopt;
    return std::string(last);
}
