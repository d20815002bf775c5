// gzip through zlib: deflate and inflate with the gzip wrapper.
#include "text/GCompressUtil.h"

#include <zlib.h>

#include <string>

#include "engine/core/Log.h"

namespace g::utils {
namespace {

// zlib's window bits plus 16 selects the gzip wrapper instead of the zlib one.
constexpr int kGzipWindowBits = MAX_WBITS + 16;

bool InRange(std::span<const std::uint8_t> input, int offset, int count, const char* what) {
    if (offset >= 0 && count >= 0 && static_cast<size_t>(offset) + static_cast<size_t>(count) <= input.size())
        return true;
    eng::Log::Error(std::string("GCompressUtil.") + what + ": range " + std::to_string(offset) + "+" +
                    std::to_string(count) + " outside an input of " + std::to_string(input.size()) + " bytes");
    return false;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> GCompressUtil::Compress(std::span<const std::uint8_t> inputBytes) {
    return Compress(inputBytes, 0, static_cast<int>(inputBytes.size()));
}

std::optional<std::vector<std::uint8_t>> GCompressUtil::Compress(std::span<const std::uint8_t> inputBytes,
                                                                 int offset, int count) {
    if (!InRange(inputBytes, offset, count, "Compress")) return std::nullopt;
    z_stream zs{};
    // Default level and memory; zlib writes a zero time stamp, so output is reproducible.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        eng::Log::Error("GCompressUtil.Compress: deflate could not start");
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(deflateBound(&zs, static_cast<uLong>(count)) + 32);
    zs.next_in = const_cast<Bytef*>(inputBytes.data() + offset);
    zs.avail_in = static_cast<uInt>(count);
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    // The bound covers the whole stream, so one finishing call closes it with its trailer.
    int rc = deflate(&zs, Z_FINISH);
    size_t produced = zs.total_out;
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        eng::Log::Error("GCompressUtil.Compress: deflate failed (" + std::to_string(rc) + ")");
        return std::nullopt;
    }
    out.resize(produced);
    return out;
}

std::optional<std::vector<std::uint8_t>> GCompressUtil::DecompressBytes(std::span<const std::uint8_t> inputBytes) {
    return DecompressBytes(inputBytes, 0, static_cast<int>(inputBytes.size()));
}

std::optional<std::vector<std::uint8_t>> GCompressUtil::DecompressBytes(std::span<const std::uint8_t> inputBytes,
                                                                        int offset, int count) {
    if (!InRange(inputBytes, offset, count, "DecompressBytes")) return std::nullopt;
    z_stream zs{};
    if (inflateInit2(&zs, kGzipWindowBits) != Z_OK) {
        eng::Log::Error("GCompressUtil.DecompressBytes: inflate could not start");
        return std::nullopt;
    }
    zs.next_in = const_cast<Bytef*>(inputBytes.data() + offset);
    zs.avail_in = static_cast<uInt>(count);
    std::vector<std::uint8_t> out;
    std::uint8_t buffer[kReadBufferBytes];
    int rc = Z_OK;
    // Each pass is one read into the buffer; its bytes are appended exactly as returned.
    while (rc == Z_OK) {
        zs.next_out = buffer;
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        size_t got = sizeof buffer - zs.avail_out;
        if (out.size() + got > kMaxInflatedBytes) {
            inflateEnd(&zs);
            eng::Log::Error("GCompressUtil.DecompressBytes: refused, inflates past " +
                            std::to_string(kMaxInflatedBytes >> 20) + " MiB");
            return std::nullopt;
        }
        out.insert(out.end(), buffer, buffer + got);
        // No progress with input used up: the stream ends before its trailer.
        if (rc == Z_OK && got == 0 && zs.avail_in == 0) rc = Z_BUF_ERROR;
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        const char* why = rc == Z_BUF_ERROR ? "stream truncated" : rc == Z_DATA_ERROR ? "not an intact gzip stream"
                                                                                      : "inflate failed";
        eng::Log::Error(std::string("GCompressUtil.DecompressBytes: ") + why);
        return std::nullopt;
    }
    return out;
}

}  // namespace g::utils
