// gzip compression and decompression of byte arrays.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace g::utils {

// Every operation answers nothing (and logs why) instead of failing loudly: a range
// outside the input, or a stream that is not a complete, intact gzip stream.
class GCompressUtil {
public:
    // The whole input, or `count` bytes from `offset`, as one closed gzip stream.
    static std::optional<std::vector<std::uint8_t>> Compress(std::span<const std::uint8_t> inputBytes);
    static std::optional<std::vector<std::uint8_t>> Compress(std::span<const std::uint8_t> inputBytes,
                                                             int offset, int count);

    // Inflates one gzip stream held in the whole input, or in `count` bytes from `offset`,
    // through a read buffer of kReadBufferBytes, appending what each read returns. A
    // truncated stream, a damaged one, one whose checksum fails or one that inflates past
    // kMaxInflatedBytes answers nothing.
    static std::optional<std::vector<std::uint8_t>> DecompressBytes(std::span<const std::uint8_t> inputBytes);
    static std::optional<std::vector<std::uint8_t>> DecompressBytes(std::span<const std::uint8_t> inputBytes,
                                                                    int offset, int count);

    // Bytes per inflate read; tables are small, so one page-sized piece at a time is plenty.
    static constexpr int kReadBufferBytes = 4096;
    // Largest inflated result: the text tables are tens of kilobytes, and a small stream
    // crafted to inflate to gigabytes must not take the memory with it.
    static constexpr size_t kMaxInflatedBytes = 16u << 20;
};

}  // namespace g::utils
