// A growable byte buffer with separate read and write positions and a selectable byte order.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace g::utils {

// Packs numbers, booleans, byte arrays and length-prefixed UTF-8 strings, big-endian by
// default. Reads do not stop at the written data (read at most ReadableBytes()), but a
// position outside the storage reads as zero bytes instead of touching foreign memory.
class GByteBuf {
public:
    // Capacity of a buffer made without arguments, in bytes.
    static constexpr int autoLength = 128;

    GByteBuf();
    explicit GByteBuf(int length);
    // Takes the array as storage (moved in, not copied); all of it is readable.
    explicit GByteBuf(std::vector<std::uint8_t> btyes);

    bool IsBigEndian() const { return isBigEndian; }
    void SetBigEndian(bool val) { isBigEndian = val; }

    // Offsets back to 0; the storage stays.
    void Clear();
    void MarkReadOffset() { marReadOffset = readOffset; }
    void ResetReadOffset() { readOffset = marReadOffset; }
    int ReadableBytes() const { return writeOffset - readOffset; }
    int ReadOffset() const { return readOffset; }
    int WriteOffset() const { return writeOffset; }
    // Move forward without reading or writing; a negative count is ignored.
    void SkipRead(int num);
    void SkipWrite(int num);

    // The storage itself, at full capacity, shared with the buffer.
    std::vector<std::uint8_t>& GetBytes() { return bytes; }
    const std::vector<std::uint8_t>& GetBytes() const { return bytes; }
    // The first WriteOffset() bytes, copied.
    std::vector<std::uint8_t> GetCopy() const;
    // Grows if needed, then copies `length` bytes of `_array` from `offset` to the write
    // position without moving it. A range outside `_array` is logged and copies nothing.
    void CopyTo(std::span<const std::uint8_t> _array, int offset, int length);
    // Reverses `array` in place when the buffer is big-endian. Numbers are laid out
    // least significant byte first and then passed through here.
    void Reverse(std::span<std::uint8_t> array) const;

    void WriteByte(std::uint8_t b);
    void WriteByte(std::int8_t b);
    void WriteBool(bool b);
    void WriteShort(std::int16_t s);
    void WriteInt(std::int32_t i);
    void WriteLong(std::int64_t i);
    void WriteFloat(float f);
    void WriteDouble(double lf);
    void WriteBytes(std::span<const std::uint8_t> b);
    void WriteBytes(std::span<const std::uint8_t> b, int offset, int length);
    void WriteSBytes(std::span<const std::int8_t> b);
    // Absent: the length -1 alone. Otherwise the UTF-8 byte count as 16 bits, then the
    // bytes. A text past 32767 bytes is cut at a character boundary (logged), because a
    // longer length cannot travel in 16 bits and would corrupt everything after it.
    void WriteString(const std::optional<std::string>& s);

    std::uint8_t ReadByte();
    // True only for the byte 1.
    bool ReadBool();
    std::int16_t ReadShort();
    std::int32_t ReadInt();
    std::int64_t ReadLong();
    float ReadFloat();
    double ReadDouble();
    // A negative count reads nothing.
    std::vector<std::uint8_t> ReadBytes(int bytesNum);
    std::vector<std::int8_t> ReadSBytes(int bytesNum);
    // A negative length (the writer uses -1) gives an absent string.
    std::optional<std::string> ReadString();

    // Longest string body, in UTF-8 bytes: its length travels as a signed 16-bit number.
    static constexpr int kMaxStringBytes = 32767;

private:
    // Replaces the storage by one of 2 x (writeOffset + n) bytes when n more do not fit.
    void Grow(int n);
    void WriteRaw(const std::uint8_t* data, int n);
    void WriteNumber(std::uint64_t value, int n);
    std::uint64_t ReadNumber(int n);
    std::uint8_t ByteAt(std::int64_t pos) const;

    std::vector<std::uint8_t> bytes;
    int writeOffset = 0;
    int readOffset = 0;
    int marReadOffset = 0;
    bool isBigEndian = true;
};

}  // namespace g::utils
