// Tests of the byte buffer: byte orders, strings, growth, positions and storage views.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "util/GByteBuf.h"

using g::utils::GByteBuf;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Stops at the write position, so the expected arrays leave out the unused storage behind it.
Bytes Written(const GByteBuf& buf) { return buf.GetCopy(); }

class GByteBufTest : public ::testing::Test {
protected:
    // Some tests provoke log messages on purpose, so echo is off. Clearing keeps a message from an
    // earlier test from satisfying a later Contains check.
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Log::Clear();
    }
};

}  // namespace

TEST_F(GByteBufTest, NumbersInBothByteOrders) {
    struct Case {
        const char* what;
        // A plain function pointer, which the captureless lambdas convert to, lets the same write
        // run on two buffers.
        void (*write)(GByteBuf&);
        Bytes big, little;
    };
    // Only values wider than one byte depend on the order: 1.0f is 0x3F800000 and is mirrored,
    // while the sbyte and the two bools give the same bytes both ways.
    const Case cases[] = {
        {"int 1", [](GByteBuf& b) { b.WriteInt(1); }, {0, 0, 0, 1}, {1, 0, 0, 0}},
        {"short -2", [](GByteBuf& b) { b.WriteShort(-2); }, {0xFF, 0xFE}, {0xFE, 0xFF}},
        {"long", [](GByteBuf& b) { b.WriteLong(0x0102030405060708LL); },
         {1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"float 1.0", [](GByteBuf& b) { b.WriteFloat(1.0f); }, {0x3F, 0x80, 0, 0}, {0, 0, 0x80, 0x3F}},
        {"double -2.0", [](GByteBuf& b) { b.WriteDouble(-2.0); },
         {0xC0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0xC0}},
        {"sbyte -1", [](GByteBuf& b) { b.WriteByte(static_cast<std::int8_t>(-1)); }, {0xFF}, {0xFF}},
        {"bools", [](GByteBuf& b) { b.WriteBool(true); b.WriteBool(false); }, {1, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        // Left at its default order, so the comparison also pins a new buffer as big-endian.
        GByteBuf big;
        c.write(big);
        EXPECT_EQ(Written(big), c.big) << c.what;
        GByteBuf little;
        little.SetBigEndian(false);
        EXPECT_FALSE(little.IsBigEndian());
        c.write(little);
        EXPECT_EQ(Written(little), c.little) << c.what;
    }
}

TEST_F(GByteBufTest, ValuesReadBackInBothOrders) {
    for (bool bigEndian : {true, false}) {
        // The writes below total 37 bytes, so four bytes of storage must grow on the way without
        // losing what is already there.
        GByteBuf buf(4);
        buf.SetBigEndian(bigEndian);
        buf.WriteByte(static_cast<std::uint8_t>(200));
        buf.WriteByte(static_cast<std::int8_t>(-100));
        buf.WriteBool(true);
        buf.WriteShort(std::numeric_limits<std::int16_t>::min());
        buf.WriteInt(-123456789);
        // The lowest value plus 5 has different first and last bytes (0x80 and 5), so a wrong byte
        // order cannot pass unnoticed.
        buf.WriteLong(std::numeric_limits<std::int64_t>::min() + 5);
        buf.WriteFloat(3.25f);
        buf.WriteDouble(-0.1);
        const Bytes raw = {9, 8, 7};
        buf.WriteBytes(raw);
        // Offset 1, count 2: writes 8 and 7.
        buf.WriteBytes(raw, 1, 2);
        const std::vector<std::int8_t> signedRaw = {-1, 2, -128};
        buf.WriteSBytes(signedRaw);

        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        // The bytes carry no type marks, so the reads must follow the order of the writes exactly.
        EXPECT_EQ(buf.ReadByte(), 200);
        // ReadByte gives the unsigned value 156; the cast turns it back into -100.
        EXPECT_EQ(static_cast<std::int8_t>(buf.ReadByte()), -100);
        EXPECT_TRUE(buf.ReadBool());
        EXPECT_EQ(buf.ReadShort(), std::numeric_limits<std::int16_t>::min());
        EXPECT_EQ(buf.ReadInt(), -123456789);
        EXPECT_EQ(buf.ReadLong(), std::numeric_limits<std::int64_t>::min() + 5);
        EXPECT_EQ(buf.ReadFloat(), 3.25f);
        // 0.1 has no exact binary form, but the bits travel unchanged, so exact equality holds.
        EXPECT_EQ(buf.ReadDouble(), -0.1);
        EXPECT_EQ(buf.ReadBytes(3), raw);
        EXPECT_EQ(buf.ReadBytes(2), (Bytes{8, 7}));
        EXPECT_EQ(buf.ReadSBytes(3), signedRaw);
        EXPECT_EQ(buf.ReadableBytes(), 0);
    }
}

// Unlike a C++ conversion to bool, 2 and 0xFF read as false.
TEST_F(GByteBufTest, ReadBoolIsTrueOnlyForOne) {
    GByteBuf buf(Bytes{0, 1, 2, 0xFF});
    EXPECT_FALSE(buf.ReadBool());
    EXPECT_TRUE(buf.ReadBool());
    EXPECT_FALSE(buf.ReadBool());
    EXPECT_FALSE(buf.ReadBool());
}

TEST_F(GByteBufTest, StringsWithLengthPrefix) {
    struct Case {
        const char* what;
        std::optional<std::string> text;
        Bytes bytes;
    };
    // The prefix counts bytes, not characters: one e acute gives 2. A length of 0xFFFF, -1 as a
    // short, keeps an absent string apart from an empty one.
    const Case cases[] = {
        {"empty", std::string(), {0x00, 0x00}},
        {"absent", std::nullopt, {0xFF, 0xFF}},
        {"e acute", std::string("\xC3\xA9"), {0x00, 0x02, 0xC3, 0xA9}},
        {"ascii", std::string("ab"), {0x00, 0x02, 'a', 'b'}},
    };
    for (const Case& c : cases) {
        GByteBuf buf;
        buf.WriteString(c.text);
        EXPECT_EQ(Written(buf), c.bytes) << c.what;
        EXPECT_EQ(buf.ReadString(), c.text) << c.what;
        EXPECT_EQ(buf.ReadableBytes(), 0) << c.what;
    }
}

TEST_F(GByteBufTest, LittleEndianStringLength) {
    GByteBuf buf;
    buf.SetBigEndian(false);
    buf.WriteString(std::string("\xC3\xA9"));
    // Only the two length bytes change places; the text bytes keep their order.
    EXPECT_EQ(Written(buf), (Bytes{0x02, 0x00, 0xC3, 0xA9}));
    EXPECT_EQ(buf.ReadString(), std::string("\xC3\xA9"));
}

TEST_F(GByteBufTest, OverlongStringIsCutAtACharacterBoundary) {
    // 16384 two-byte characters: 32768 bytes, one more than the length field holds.
    std::string text;
    for (int i = 0; i < 16384; ++i) text += "\xC3\xA9";
    GByteBuf buf;
    buf.WriteString(text);
    buf.WriteInt(77);
    auto back = buf.ReadString();
    ASSERT_TRUE(back.has_value());
    // The limit of 32767 would fall inside a character, so the cut drops back to 32766 bytes,
    // which is 16383 whole characters.
    EXPECT_EQ(back->size(), 32766u);
    EXPECT_EQ(*back, text.substr(0, 32766));
    // The prefix must state the cut length, or this read would start at the wrong place.
    EXPECT_EQ(buf.ReadInt(), 77) << "the data after the string stays readable";
    EXPECT_TRUE(eng::Log::Contains("GByteBuf: string of 32768 bytes cut to 32766"));
}

TEST_F(GByteBufTest, GrowthDoublesTheNeededSize) {
    GByteBuf buf;
    ASSERT_EQ(buf.GetBytes().size(), 128u);
    Bytes data(200);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i);
    buf.WriteBytes(data);
    // The write needs 0 + 200 bytes, more than 128, so the storage becomes 2 x 200.
    EXPECT_EQ(buf.GetBytes().size(), 400u);
    EXPECT_EQ(buf.WriteOffset(), 200);
    EXPECT_EQ(buf.ReadBytes(200), data);

    GByteBuf small(2);
    small.WriteByte(static_cast<std::uint8_t>(1));
    small.WriteInt(0x01020304);  // 1 + 4 > 2: storage becomes 2 x 5
    EXPECT_EQ(small.GetBytes().size(), 10u);
    EXPECT_EQ(Written(small), (Bytes{1, 1, 2, 3, 4}));
}

TEST_F(GByteBufTest, MarkAndResetRepeatReads) {
    GByteBuf buf;
    buf.WriteInt(11);
    buf.WriteInt(22);
    buf.WriteInt(33);
    EXPECT_EQ(buf.ReadInt(), 11);
    buf.MarkReadOffset();
    EXPECT_EQ(buf.ReadInt(), 22);
    EXPECT_EQ(buf.ReadInt(), 33);
    // Goes back to the mark set after the first int, at byte 4, not to the start.
    buf.ResetReadOffset();
    EXPECT_EQ(buf.ReadOffset(), 4);
    EXPECT_EQ(buf.ReadInt(), 22);
    EXPECT_EQ(buf.ReadInt(), 33);
}

TEST_F(GByteBufTest, GetBytesSharesStorageGetCopyHoldsWrittenBytes) {
    GByteBuf buf;
    // The loop variable's type picks the unsigned WriteByte; a plain int would be ambiguous
    // between the two overloads.
    for (std::uint8_t b : {5, 6, 7}) buf.WriteByte(b);
    EXPECT_EQ(buf.GetBytes().size(), 128u);
    EXPECT_EQ(buf.GetCopy(), (Bytes{5, 6, 7}));
    buf.GetBytes()[0] = 99;  // the storage itself
    EXPECT_EQ(buf.ReadByte(), 99);
    Bytes copy = buf.GetCopy();
    copy[1] = 0;  // a copy
    EXPECT_EQ(buf.ReadByte(), 6);
}

TEST_F(GByteBufTest, MadeFromAnArray) {
    // The write position starts at the array's end, so all ten bytes are readable and the next
    // write appends.
    GByteBuf buf(Bytes(10, 0xAB));
    EXPECT_EQ(buf.ReadableBytes(), 10);
    EXPECT_EQ(buf.GetBytes().size(), 10u);
    buf.WriteByte(static_cast<std::uint8_t>(1));  // 10 + 1 > 10: grows to 22
    EXPECT_EQ(buf.GetBytes().size(), 22u);
    EXPECT_EQ(buf.ReadableBytes(), 11);
}

TEST_F(GByteBufTest, ClearSkipAndCopyTo) {
    GByteBuf buf;
    buf.WriteInt(1);
    buf.MarkReadOffset();
    buf.SkipRead(2);
    EXPECT_EQ(buf.ReadOffset(), 2);
    buf.SkipWrite(3);
    EXPECT_EQ(buf.WriteOffset(), 7);
    buf.Clear();
    EXPECT_EQ(buf.WriteOffset(), 0);
    EXPECT_EQ(buf.ReadOffset(), 0);
    buf.ResetReadOffset();
    EXPECT_EQ(buf.ReadOffset(), 0) << "the mark is cleared too";

    const Bytes source = {1, 2, 3, 4};
    // Copies source bytes 2 and 3 to the write position. They show up in GetCopy only once
    // SkipWrite moves past them.
    buf.CopyTo(source, 1, 2);
    EXPECT_EQ(buf.WriteOffset(), 0) << "CopyTo does not move the position";
    buf.SkipWrite(2);
    EXPECT_EQ(buf.GetCopy(), (Bytes{2, 3}));

    buf.CopyTo(source, 3, 2);  // past the source's end
    EXPECT_TRUE(eng::Log::Contains("GByteBuf: copy range 3+2"));
    EXPECT_EQ(buf.GetCopy(), (Bytes{2, 3}));
}

// The second call leaves the array as the first one turned it.
TEST_F(GByteBufTest, ReverseOnlyWhenBigEndian) {
    GByteBuf buf;
    Bytes a = {1, 2, 3};
    buf.Reverse(a);
    EXPECT_EQ(a, (Bytes{3, 2, 1}));
    buf.SetBigEndian(false);
    buf.Reverse(a);
    EXPECT_EQ(a, (Bytes{3, 2, 1}));
}

TEST_F(GByteBufTest, ReadsOutsideTheStorageGiveZerosWithoutTouchingMemory) {
    GByteBuf buf(Bytes{0x7F});
    EXPECT_EQ(buf.ReadInt(), 0x7F000000);
    EXPECT_EQ(buf.ReadByte(), 0);
    EXPECT_EQ(buf.ReadBytes(3), (Bytes{0, 0, 0}));
    EXPECT_TRUE(buf.ReadBytes(-4).empty());
    // Reads move the position even past the end: 4 + 1 + 3 = 8, with nothing for the negative
    // count. The readable count therefore goes down to -7.
    EXPECT_EQ(buf.ReadableBytes(), 1 - 8);
}
