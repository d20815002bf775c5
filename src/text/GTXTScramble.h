// The scramble of a text table's gzip stream, and the writer that packs a table file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace g::txt {

// A table file is k0, k1, then a gzip stream whose first and last four bytes are
// scrambled. The step is its own inverse, so the reader and the packer share it.
class GTXTScramble {
public:
    // The first four bytes, read as a big-endian word, are XORed with k0 widened with its
    // sign (P[3] ^= k0; P[0..2] ^= 0xFF when k0 is negative); the last four likewise with
    // k1. A stream shorter than four bytes has no word to scramble and is left alone.
    static void Apply(std::span<std::uint8_t> p, std::int8_t k0, std::int8_t k1);

    // The table file for UTF-8 text: gzip, scramble, then k0 and k1 in front. Nothing
    // when compression fails (logged).
    static std::optional<std::vector<std::uint8_t>> Pack(std::span<const std::uint8_t> text, std::int8_t k0,
                                                         std::int8_t k1);

    // Bytes in front of the gzip stream: k0 and k1.
    static constexpr int kHeadBytes = 2;
    // Scrambled bytes at each end of the stream: one 32-bit word.
    static constexpr int kWordBytes = 4;
};

}  // namespace g::txt
