// MD5 through OpenSSL's EVP interface.
#include "util/Md5Hex.h"

#include <openssl/evp.h>

namespace g::utils {

// Each digest byte gives two characters, the high four bits first, and leading zeros stay: 0x0A
// becomes "0a". MD5's 16 bytes therefore make 32 characters.
std::string Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 15]);
    }
    return out;
}

}  // namespace g::utils
