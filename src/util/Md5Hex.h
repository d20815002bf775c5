// The MD5 of some bytes as 32 lower-case hex characters: the form of every digest the
// game stores in its profile and the server checks on an upload.
#pragma once

#include <string>
#include <string_view>

namespace g::utils {

// The digest of the bytes as given (a text's UTF-8 bytes, not its code points).
std::string Md5Hex(std::string_view bytes);

}  // namespace g::utils
