// MD5 digests of texts as 32 lower-case hexadecimal characters.
#pragma once

#include <string>
#include <string_view>

class MD5 {
public:
    // The digest of the text's UTF-8 bytes.
    static std::string MD5Sum(std::string_view strToEncrypt);
};
