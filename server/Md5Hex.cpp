// MD5 through OpenSSL's EVP interface.
#include "Md5Hex.h"

#include <openssl/evp.h>

namespace server {

// Hashes the bytes in one EVP call and writes each digest byte as two hex digits, high half first,
// so 0x0A becomes "0a".
std::string Md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

}  // namespace server
