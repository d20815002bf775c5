// The table targets' input: a table file as it is, or ('T', k0, k1, text) packed here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "text/GTXTScramble.h"

namespace fuzz {

// Packing lets the fuzzer reach the row parser without forging gzip streams and their
// checksums; whole files still exercise the scramble and the inflation.
inline std::optional<std::vector<std::uint8_t>> TableFile(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return std::nullopt;
    if (data[0] != 'T') return std::vector<std::uint8_t>(data, data + size);
    return g::txt::GTXTScramble::Pack(std::span(data + 3, size - 3), static_cast<std::int8_t>(data[1]),
                                      static_cast<std::int8_t>(data[2]));
}

}  // namespace fuzz
