// Scrambling a table's gzip stream with its head and tail bytes, and packing a table.
#include "text/GTXTScramble.h"

#include "text/GCompressUtil.h"

namespace g::txt {
namespace {

// XOR of one big-endian word with a sign-widened byte.
void XorWord(std::uint8_t* word, std::int8_t k) {
    std::uint32_t widened = static_cast<std::uint32_t>(static_cast<std::int32_t>(k));
    for (int i = 0; i < GTXTScramble::kWordBytes; ++i)
        word[i] ^= static_cast<std::uint8_t>(widened >> (8 * (GTXTScramble::kWordBytes - 1 - i)));
}

}  // namespace

void GTXTScramble::Apply(std::span<std::uint8_t> p, std::int8_t k0, std::int8_t k1) {
    if (p.size() < kWordBytes) return;
    XorWord(p.data(), k0);
    XorWord(p.data() + p.size() - kWordBytes, k1);
}

std::optional<std::vector<std::uint8_t>> GTXTScramble::Pack(std::span<const std::uint8_t> text, std::int8_t k0,
                                                            std::int8_t k1) {
    auto gz = utils::GCompressUtil::Compress(text);
    if (!gz) return std::nullopt;
    Apply(*gz, k0, k1);
    std::vector<std::uint8_t> file;
    file.reserve(gz->size() + kHeadBytes);
    file.push_back(static_cast<std::uint8_t>(k0));
    file.push_back(static_cast<std::uint8_t>(k1));
    file.insert(file.end(), gz->begin(), gz->end());
    return file;
}

}  // namespace g::txt
