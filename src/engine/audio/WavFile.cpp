// RIFF WAVE reading (chunk walk with bounds checks) and writing.
#include "engine/audio/WavFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace eng {
namespace {

// Turns WAVE bytes into a clip of float samples and back. Load reads a file into memory and hands
// it to Parse, which walks the chunks: a format chunk has to pass ParseFormat first, then the
// first data chunk is decoded sample by sample and ends the walk. Save goes the other way, through
// Encode and a temporary file. Error texts travel through Fail into an optional string, and Load
// writes them to the log.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Above any real device rate; guards against a garbage header making a huge clip.
constexpr std::uint32_t kMaxSampleRate = 768000;  // Hz

// Bytes are joined low byte first by hand, so neither the host's byte order nor the alignment of p
// matters.
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t Read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct Format {
    std::uint16_t code = 0;
    int channels = 0;
    std::uint32_t rate = 0;
    int bits = 0;
    int blockAlign = 0;
};

// Returns false so that bool functions can report and leave in one statement. Parse returns a
// pointer, so it calls this and then returns null itself.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Checks what the decoding relies on. After true, blockAlign is at least 1, so Parse can divide by
// it, and bits is a size DecodeSample has a branch for.
bool ParseFormat(const std::uint8_t* p, std::uint32_t size, Format& f, std::string* error) {
    if (size < 16) return Fail(error, "format chunk too short");
    f.code = Read16(p);
    f.channels = Read16(p + 2);
    f.rate = Read32(p + 4);
    f.blockAlign = Read16(p + 12);
    f.bits = Read16(p + 14);
    if (f.code == kFormatExtensible) {
        if (size < 40) return Fail(error, "extensible format chunk too short");
        // The real code replaces the extensible marker, so the checks below and DecodeSample treat
        // both kinds of header alike.
        f.code = Read16(p + 24);  // the first two bytes of the sub-format GUID
    }
    if (f.code != kFormatPcm && f.code != kFormatFloat)
        return Fail(error, "unsupported sample format " + std::to_string(f.code));
    if (f.channels < 1 || f.channels > 2)
        return Fail(error, std::to_string(f.channels) + " channels (only mono and stereo)");
    if (f.rate == 0 || f.rate > kMaxSampleRate)
        return Fail(error, "bad sample rate " + std::to_string(f.rate));
    bool intOk = f.code == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    bool floatOk = f.code == kFormatFloat && (f.bits == 32 || f.bits == 64);
    if (!intOk && !floatOk) return Fail(error, "unsupported sample size " + std::to_string(f.bits));
    // 16-bit stereo must give 2 * 16 / 8 = 4. Parse steps by bits / 8 per sample, which holds only
    // for tightly packed frames.
    if (f.blockAlign != f.channels * f.bits / 8)
        return Fail(error, "block size does not match channels and sample size");
    return true;
}

float DecodeSample(const std::uint8_t* p, const Format& f) {
    if (f.code == kFormatFloat) {
        if (f.bits == 32) {
            float v;
            std::memcpy(&v, p, 4);
            // NaN and infinity become silence, while finite values beyond [-1, 1] pass through
            // unchanged.
            return std::isfinite(v) ? v : 0.0f;
        }
        double v;
        std::memcpy(&v, p, 8);
        return std::isfinite(v) ? static_cast<float>(v) : 0.0f;
    }
    switch (f.bits) {
        // 8-bit samples are unsigned with their middle at 128: 0 gives -1, 128 gives 0 and 255
        // gives about 0.992.
        case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16: return static_cast<std::int16_t>(Read16(p)) / 32768.0f;
        case 24: {  // three bytes: reading four would run past the last sample
            std::uint32_t u = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                              static_cast<std::uint32_t>(p[2]) << 16;
            // Moves the sample's sign bit up to bit 31 and shifts back so that it fills the top
            // byte: FF FF FF becomes 0xFFFFFF00 and then -1.
            std::int32_t v = static_cast<std::int32_t>(u << 8) >> 8;
            return static_cast<float>(v / 8388608.0);
        }
        default: return static_cast<float>(static_cast<std::int32_t>(Read32(p)) / 2147483648.0);
    }
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::shared_ptr<const AudioClip> WavFile::Parse(const std::uint8_t* data, std::size_t size,
                                                std::string name, std::string* error,
                                                std::string* warning) {
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        Fail(error, "not a RIFF WAVE file");
        return nullptr;
    }
    Format fmt;
    bool haveFormat = false;
    std::size_t pos = 12;
    // Needs a whole 8-byte chunk header, so a shorter tail is ignored. It also keeps bodyStart
    // within size, so the subtraction for available cannot wrap around.
    while (pos + 8 <= size) {
        const std::uint8_t* chunk = data + pos;
        std::uint32_t chunkSize = Read32(chunk + 4);
        std::size_t bodyStart = pos + 8;
        std::size_t available = size - bodyStart;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize > available) {
                Fail(error, "format chunk runs past the end of the file");
                return nullptr;
            }
            if (!ParseFormat(data + bodyStart, chunkSize, fmt, error)) return nullptr;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Without a format the width and channel count of the samples are unknown, so this
            // order is an error and the chunk is not skipped.
            if (!haveFormat) {
                Fail(error, "data chunk before the format chunk");
                return nullptr;
            }
            std::size_t bytes = chunkSize;
            if (bytes > available) {
                // Writers that were killed leave a placeholder size: read what is there.
                if (warning) *warning = "data chunk cut short, read as far as it goes";
                bytes = available;
            }
            // Integer division drops an incomplete last frame: 10 bytes of 16-bit stereo give 2
            // frames, and the last 2 bytes are left out.
            std::size_t frames = bytes / fmt.blockAlign;
            std::vector<float> samples(frames * fmt.channels);
            const int step = fmt.bits / 8;
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = DecodeSample(data + bodyStart + i * step, fmt);
            return AudioClip::Make(std::move(name), fmt.channels, static_cast<int>(fmt.rate),
                                   std::move(samples));
        }
        // An unrelated chunk that claims more than the file holds ends the walk, as there is no
        // next header to find. The message below then tells which chunk was still missing.
        if (chunkSize > available) break;
        // A 5-byte body moves on by 6. The pad can put pos one past the end, which the loop
        // condition handles.
        pos = bodyStart + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }
    Fail(error, haveFormat ? "no data chunk" : "no format chunk");
    return nullptr;
}

std::shared_ptr<const AudioClip> WavFile::Parse(const std::vector<std::uint8_t>& bytes,
                                                std::string name, std::string* error,
                                                std::string* warning) {
    return Parse(bytes.data(), bytes.size(), std::move(name), error, warning);
}

std::shared_ptr<const AudioClip> WavFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("audio: cannot open sound file " + path);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error, warning;
    auto clip = Parse(bytes, std::filesystem::path(path).stem().string(), &error, &warning);
    // The warning matters only when a clip came back, so a file gives at most one line in the log
    // here.
    if (!clip) Log::Error("audio: bad sound file " + path + ": " + error);
    else if (!warning.empty()) Log::Warning("audio: sound file " + path + ": " + warning);
    return clip;
}

// Builds the 44-byte header and the samples in one buffer. A clip that is not valid() gets a mono
// 44100 Hz header.
std::vector<std::uint8_t> WavFile::Encode(const AudioClip& clip, Encoding encoding) {
    const bool isFloat = encoding == Encoding::Float32;
    const int channels = clip.valid() ? clip.channels() : 1;
    const int rate = clip.valid() ? clip.sampleRate() : 44100;
    const int bits = isFloat ? 32 : 16;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples().size() * bits / 8);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size counts what follows its own field: 4 bytes for the WAVE tag, 24 for the format
    // chunk and 8 for the data header, plus the samples.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, isFloat ? kFormatFloat : kFormatPcm);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second: 44100 Hz stereo at 16 bits gives 44100 * 2 * 16 / 8 = 176400.
    Put32(out, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(out, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(out, static_cast<std::uint16_t>(bits));
    PutTag(out, "data");
    // Samples take 2 or 4 bytes, so the data size is even and no pad byte is needed after it.
    Put32(out, dataBytes);
    if (isFloat) {
        for (float v : clip.samples()) {
            std::uint32_t u;
            // Takes the low byte first whatever the host's order is, matching Read32.
            std::memcpy(&u, &v, 4);
            Put32(out, u);
        }
    } else {
        for (short v : clip.ToPcm16()) Put16(out, static_cast<std::uint16_t>(v));
    }
    return out;
}

bool WavFile::Save(const AudioClip& clip, const std::string& path, Encoding encoding,
                   std::string* error) {
    std::vector<std::uint8_t> bytes = Encode(clip, encoding);
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a full disk shows up in the stream state tested
        // next and not unnoticed in the destructor.
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return Fail(error, "cannot write " + temp);
        }
    }
    std::error_code ec;
    // The stream's scope has ended, so the file is closed before it is renamed. The temporary lies
    // in the target's own folder, and the error_code form reports failure without throwing.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        return Fail(error, "cannot rename " + temp + " to " + path + ": " + ec.message());
    }
    return true;
}

}  // namespace eng
