// The table targets' input: a table file as it is, ('T', k0, k1, text) packed here, or
// ('R', k0, k1, n1, n0, unit) whose unit is repeated to (n1 * 256 + n0 + 1) * 272 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "text/GTXTScramble.h"

namespace fuzz {

// Packing lets the fuzzer reach the row parser without forging gzip streams and their
// checksums; whole files still exercise the scramble and the inflation. Repeating reaches
// texts the size of the inflation cap (16 MiB) and beyond, as a few kilobytes of a hostile
// file can.
inline std::optional<std::vector<std::uint8_t>> TableFile(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return std::nullopt;
    const auto k0 = static_cast<std::int8_t>(data[1]);
    const auto k1 = static_cast<std::int8_t>(data[2]);
    if (data[0] == 'T') return g::txt::GTXTScramble::Pack(std::span(data + 3, size - 3), k0, k1);
    if (data[0] == 'R' && size > 5) {
        const std::size_t total = (std::size_t{data[3]} * 256 + data[4] + 1) * 272;
        const std::span<const std::uint8_t> unit(data + 5, size - 5);
        std::vector<std::uint8_t> text;
        text.reserve(total);
        while (text.size() < total)
            text.insert(text.end(), unit.begin(), unit.begin() + std::min(unit.size(), total - text.size()));
        return g::txt::GTXTScramble::Pack(text, k0, k1);
    }
    return std::vector<std::uint8_t>(data, data + size);
}

}  // namespace fuzz
