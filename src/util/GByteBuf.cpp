// The byte buffer: growth, byte order, and the typed reads and writes.
#include "util/GByteBuf.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/Log.h"

namespace g::utils {

// Stores values in one byte vector with independent write and read offsets. Every number goes
// through WriteNumber or ReadNumber, which work least significant byte first and let Reverse apply
// the chosen order, so writer and reader must use the same setting. Writes end in WriteRaw, which
// grows the storage and advances the offset; reads fetch through ByteAt, which answers 0 outside
// the storage. Nothing marks types in the data, so values must be read back in the order they were
// written.
GByteBuf::GByteBuf() : bytes(autoLength) {}

// A negative length is taken as 0; the storage then grows on the first write.
GByteBuf::GByteBuf(int length) : bytes(static_cast<size_t>(std::max(length, 0))) {}

// The size is read from the member after the move, which works because `bytes` is declared before
// `writeOffset` and so is initialized first.
GByteBuf::GByteBuf(std::vector<std::uint8_t> btyes)
    : bytes(std::move(btyes)), writeOffset(static_cast<int>(bytes.size())) {}

// Old bytes remain in the storage, so reading past what is written next returns them.
void GByteBuf::Clear() { writeOffset = readOffset = marReadOffset = 0; }

void GByteBuf::SkipRead(int num) {
    if (num > 0) readOffset += num;
}

void GByteBuf::SkipWrite(int num) {
    if (num > 0) writeOffset += num;
}

std::vector<std::uint8_t> GByteBuf::GetCopy() const {
    std::vector<std::uint8_t> copy(static_cast<size_t>(writeOffset));
    // SkipWrite moves the offset without growing, so it can lie past the storage; ByteAt supplies
    // zeros for that part.
    for (int i = 0; i < writeOffset; ++i) copy[i] = ByteAt(i);
    return copy;
}

void GByteBuf::Grow(int n) {
    // The sum is made in 64 bits so it cannot overflow an int. At offset 126 with 4 more bytes,
    // 130 exceeds a capacity of 128 and the storage becomes 260. Resizing may move the data, so
    // pointers taken from GetBytes earlier can dangle.
    std::int64_t needed = static_cast<std::int64_t>(writeOffset) + n;
    if (needed > static_cast<std::int64_t>(bytes.size())) bytes.resize(static_cast<size_t>(2 * needed));
}

void GByteBuf::CopyTo(std::span<const std::uint8_t> _array, int offset, int length) {
    // Negative values are refused first, as the cast to size_t would turn them into huge ones.
    if (offset < 0 || length < 0 || static_cast<size_t>(offset) + length > _array.size()) {
        eng::Log::Error("GByteBuf: copy range " + std::to_string(offset) + "+" + std::to_string(length) +
                        " outside an array of " + std::to_string(_array.size()) + " bytes");
        return;
    }
    Grow(length);
    std::copy_n(_array.begin() + offset, length, bytes.begin() + writeOffset);
}

void GByteBuf::Reverse(std::span<std::uint8_t> array) const {
    if (isBigEndian) std::reverse(array.begin(), array.end());
}

void GByteBuf::WriteRaw(const std::uint8_t* data, int n) {
    if (n <= 0) return;
    Grow(n);
    std::memcpy(bytes.data() + writeOffset, data, static_cast<size_t>(n));
    writeOffset += n;
}

void GByteBuf::WriteNumber(std::uint64_t value, int n) {
    std::uint8_t raw[8];
    // For 0x1234 in two bytes this gives 34 12, and Reverse makes it 12 34 when the buffer is
    // big-endian. `raw` holds 8 bytes, so `n` must not exceed 8.
    for (int i = 0; i < n; ++i) raw[i] = static_cast<std::uint8_t>(value >> (8 * i));
    Reverse(std::span<std::uint8_t>(raw, static_cast<size_t>(n)));
    WriteRaw(raw, n);
}

void GByteBuf::WriteByte(std::uint8_t b) { WriteRaw(&b, 1); }
void GByteBuf::WriteByte(std::int8_t b) { WriteByte(static_cast<std::uint8_t>(b)); }
void GByteBuf::WriteBool(bool b) { WriteByte(static_cast<std::uint8_t>(b ? 1 : 0)); }
void GByteBuf::WriteShort(std::int16_t s) { WriteNumber(static_cast<std::uint16_t>(s), 2); }
void GByteBuf::WriteInt(std::int32_t i) { WriteNumber(static_cast<std::uint32_t>(i), 4); }
void GByteBuf::WriteLong(std::int64_t i) { WriteNumber(static_cast<std::uint64_t>(i), 8); }
void GByteBuf::WriteFloat(float f) { WriteNumber(std::bit_cast<std::uint32_t>(f), 4); }
void GByteBuf::WriteDouble(double lf) { WriteNumber(std::bit_cast<std::uint64_t>(lf), 8); }

void GByteBuf::WriteBytes(std::span<const std::uint8_t> b) { WriteRaw(b.data(), static_cast<int>(b.size())); }

void GByteBuf::WriteBytes(std::span<const std::uint8_t> b, int offset, int length) {
    if (offset < 0 || length < 0 || static_cast<size_t>(offset) + length > b.size()) {
        eng::Log::Error("GByteBuf: write range " + std::to_string(offset) + "+" + std::to_string(length) +
                        " outside an array of " + std::to_string(b.size()) + " bytes");
        return;
    }
    WriteRaw(b.data() + offset, length);
}

void GByteBuf::WriteSBytes(std::span<const std::int8_t> b) {
    WriteRaw(reinterpret_cast<const std::uint8_t*>(b.data()), static_cast<int>(b.size()));
}

namespace {

// Largest prefix of `s` no longer than `limit` bytes that does not split a UTF-8 sequence.
size_t Utf8Prefix(const std::string& s, size_t limit) {
    if (s.size() <= limit) return s.size();
    // `s[end]` is the first byte left out. While it is a continuation byte the cut would split a
    // character, so the end steps back: for "aé" (61 C3 A9) and a limit of 2 it moves to 1,
    // keeping only "a".
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    return end;
}

}  // namespace

void GByteBuf::WriteString(const std::optional<std::string>& s) {
    if (!s) {
        WriteShort(-1);
        return;
    }
    size_t n = Utf8Prefix(*s, kMaxStringBytes);
    if (n < s->size())
        eng::Log::Error("GByteBuf: string of " + std::to_string(s->size()) + " bytes cut to " + std::to_string(n));
    // The cut above guarantees that the length fits a positive 16-bit number, so it cannot be
    // mistaken for the -1 of an absent string.
    WriteShort(static_cast<std::int16_t>(n));
    WriteRaw(reinterpret_cast<const std::uint8_t*>(s->data()), static_cast<int>(n));
}

std::uint8_t GByteBuf::ByteAt(std::int64_t pos) const {
    // The position is 64 bits wide so that callers can add an index to a large read offset without
    // wrapping.
    return pos >= 0 && pos < static_cast<std::int64_t>(bytes.size()) ? bytes[static_cast<size_t>(pos)] : 0;
}

std::uint64_t GByteBuf::ReadNumber(int n) {
    std::uint8_t raw[8];
    for (int i = 0; i < n; ++i) raw[i] = ByteAt(static_cast<std::int64_t>(readOffset) + i);
    // The offset advances even when the bytes lay outside the storage, so ReadableBytes can become
    // negative.
    readOffset += n;
    Reverse(std::span<std::uint8_t>(raw, static_cast<size_t>(n)));
    std::uint64_t value = 0;
    // Each byte is widened before the shift, since shifting a promoted int by 32 or more would be
    // undefined.
    for (int i = 0; i < n; ++i) value |= static_cast<std::uint64_t>(raw[i]) << (8 * i);
    return value;
}

std::uint8_t GByteBuf::ReadByte() { return ByteAt(readOffset++); }
bool GByteBuf::ReadBool() { return ReadByte() == 1; }
std::int16_t GByteBuf::ReadShort() { return static_cast<std::int16_t>(ReadNumber(2)); }
std::int32_t GByteBuf::ReadInt() { return static_cast<std::int32_t>(ReadNumber(4)); }
std::int64_t GByteBuf::ReadLong() { return static_cast<std::int64_t>(ReadNumber(8)); }
float GByteBuf::ReadFloat() { return std::bit_cast<float>(static_cast<std::uint32_t>(ReadNumber(4))); }
double GByteBuf::ReadDouble() { return std::bit_cast<double>(ReadNumber(8)); }

std::vector<std::uint8_t> GByteBuf::ReadBytes(int bytesNum) {
    if (bytesNum <= 0) return {};
    std::vector<std::uint8_t> out(static_cast<size_t>(bytesNum));
    for (int i = 0; i < bytesNum; ++i) out[i] = ByteAt(static_cast<std::int64_t>(readOffset) + i);
    readOffset += bytesNum;
    return out;
}

std::vector<std::int8_t> GByteBuf::ReadSBytes(int bytesNum) {
    std::vector<std::uint8_t> raw = ReadBytes(bytesNum);
    // Values above 127 become negative, so 0xFF reads as -1, the reverse of WriteSBytes.
    return std::vector<std::int8_t>(raw.begin(), raw.end());
}

std::optional<std::string> GByteBuf::ReadString() {
    int length = ReadShort();
    if (length < 0) return std::nullopt;
    // A length larger than the data left still gives a string of that length, with zero bytes for
    // positions past the storage.
    std::vector<std::uint8_t> raw = ReadBytes(length);
    return std::string(raw.begin(), raw.end());
}

}  // namespace g::utils
