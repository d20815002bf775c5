// The MD5 of some bytes as 32 lower-case hex characters, as the game writes digests.
#pragma once

#include <string>

namespace server {
std::string Md5Hex(const std::string& bytes);
}
