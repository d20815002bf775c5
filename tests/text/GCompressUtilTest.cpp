// Tests of gzip compression and decompression, and of the table scramble.
#include <gtest/gtest.h>

#include <string>

#include "TextTestSupport.h"
#include "text/GCompressUtil.h"
#include "text/GTXTScramble.h"

using g::txt::GTXTScramble;
using g::utils::GCompressUtil;
using namespace texttest;

namespace {

// Compresses byte arrays to gzip and back, then checks the key scramble laid over such streams in
// packed tables. The compression tests cover whole arrays, slices, damaged streams, ranges outside
// the input and the cap on inflated size; failures must come back as an empty optional, and
// several of them must also leave a log line. The scramble tests work on plain bytes first and
// then on a table from PackTable, which joins both halves: two key bytes followed by the scrambled
// gzip stream.
class GCompressUtilTest : public QuietLogTest {};

// Text that deflate cannot shrink much, so that inflating it takes many buffer reads.
Bytes Noise(size_t n) {
    Bytes out(n);
    // The shifts and XORs never turn a non-zero state into zero, so any seed but 0 works. A
    // constant one gives the same bytes in each run.
    std::uint32_t x = 2463534242u;
    for (auto& b : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<std::uint8_t>(x);
    }
    return out;
}

}  // namespace

TEST_F(GCompressUtilTest, RoundTripsWholeAndPartialArrays) {
    const Bytes inputs[] = {Bytes{}, ToBytes("id\tval\nx\ty\n"), Noise(3 * GCompressUtil::kReadBufferBytes + 17)};
    for (const Bytes& input : inputs) {
        auto gz = GCompressUtil::Compress(input);
        ASSERT_TRUE(gz.has_value());
        // A gzip header takes at least 10 bytes and the trailer 8. The check also keeps the n - 4
        // index below within the array.
        ASSERT_GE(gz->size(), 18u);
        EXPECT_EQ((*gz)[0], 0x1F) << "gzip magic";
        EXPECT_EQ((*gz)[1], 0x8B);
        // The trailer is complete: its last word is the input length, little-endian.
        const size_t n = gz->size();
        // For the 11-byte table text the last four bytes are 0B 00 00 00.
        const std::uint32_t isize = (*gz)[n - 4] | (*gz)[n - 3] << 8 | (*gz)[n - 2] << 16 | (*gz)[n - 1] << 24;
        EXPECT_EQ(isize, input.size());
        auto back = GCompressUtil::DecompressBytes(*gz);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, input);
    }

    const Bytes whole = ToBytes("..abcdef..");
    auto part = GCompressUtil::Compress(whole, 2, 6);
    ASSERT_TRUE(part.has_value());
    EXPECT_EQ(GCompressUtil::DecompressBytes(*part), ToBytes("abcdef"));

    // Bytes before and after the stream show that the offset and count are obeyed: reading starts
    // at index 2 and stops before 0xCC.
    Bytes framed = {0xAA, 0xBB};
    framed.insert(framed.end(), part->begin(), part->end());
    framed.push_back(0xCC);
    EXPECT_EQ(GCompressUtil::DecompressBytes(framed, 2, static_cast<int>(part->size())), ToBytes("abcdef"));
}

TEST_F(GCompressUtilTest, SameInputSameBytes) {
    // A gzip header has a field for a modification time; filling it from the clock would make two
    // calls differ.
    const Bytes input = ToBytes("reproducible builds\n");
    EXPECT_EQ(GCompressUtil::Compress(input), GCompressUtil::Compress(input));
}

TEST_F(GCompressUtilTest, DamagedStreamsAnswerNothing) {
    const Bytes good = *GCompressUtil::Compress(Noise(5000));
    // The trailer is a four-byte checksum and then a four-byte length, so cutting five bytes
    // removes the length and the last checksum byte.
    Bytes truncated(good.begin(), good.end() - 5);
    Bytes badCrc = good;
    // Six bytes from the end lies inside the checksum, so the body and the length stay intact and
    // only the checksum comparison can fail.
    badCrc[good.size() - 6] ^= 0x01;
    Bytes badBody = good;
    badBody[good.size() / 2] ^= 0xFF;
    Bytes zlibNotGzip = good;
    zlibNotGzip[0] = 0x78;
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", Bytes{}}, {"truncated", truncated}, {"checksum", badCrc},
        {"body", badBody},  {"not gzip", zlibNotGzip}, {"text", ToBytes("plain text, not a stream")},
    };
    for (const auto& c : cases) {
        // Clearing per case makes each input produce its own log line; an earlier one would
        // otherwise satisfy the check.
        eng::Log::Clear();
        EXPECT_FALSE(GCompressUtil::DecompressBytes(c.bytes).has_value()) << c.what;
        EXPECT_TRUE(eng::Log::Contains("GCompressUtil.DecompressBytes:")) << c.what;
    }
}

TEST_F(GCompressUtilTest, AStreamInflatingPastTheCapIsRefused) {
    // Zeros deflate about a thousand to one: a small stream, a large result.
    const size_t cap = GCompressUtil::kMaxInflatedBytes;
    ASSERT_EQ(cap, 16u << 20);
    auto atCap = GCompressUtil::Compress(Bytes(cap, 0));
    // One byte more than the cap pins the limit exactly: 16777216 bytes pass and 16777217 are
    // refused.
    auto pastCap = GCompressUtil::Compress(Bytes(cap + 1, 0));
    ASSERT_TRUE(atCap && pastCap);
    EXPECT_LT(pastCap->size(), 64u << 10);
    auto whole = GCompressUtil::DecompressBytes(*atCap);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size(), cap);
    eng::Log::Clear();
    EXPECT_FALSE(GCompressUtil::DecompressBytes(*pastCap));
    EXPECT_TRUE(eng::Log::Contains("inflates past 16 MiB"));
}

TEST_F(GCompressUtilTest, RangesOutsideTheInputAreRefused) {
    const Bytes input = ToBytes("abc");
    EXPECT_FALSE(GCompressUtil::Compress(input, 2, 5).has_value());
    EXPECT_FALSE(GCompressUtil::Compress(input, -1, 1).has_value());
    EXPECT_FALSE(GCompressUtil::DecompressBytes(input, 0, 4).has_value());
    EXPECT_TRUE(eng::Log::Contains("GCompressUtil.Compress: range 2+5 outside an input of 3 bytes"));
}

TEST(GTXTScrambleTest, HeadAndTailWordsBySignOfTheKey) {
    const Bytes plain = {0x10, 0x20, 0x30, 0x40, 0x55, 0x66, 0x01, 0x02, 0x03, 0x04};
    const struct {
        std::uint8_t k0, k1;
        Bytes expected;
    } cases[] = {
        {0x05, 0x00, {0x10, 0x20, 0x30, 0x45, 0x55, 0x66, 0x01, 0x02, 0x03, 0x04}},
        {0x85, 0x00, {0xEF, 0xDF, 0xCF, 0xC5, 0x55, 0x66, 0x01, 0x02, 0x03, 0x04}},
        {0x00, 0x05, {0x10, 0x20, 0x30, 0x40, 0x55, 0x66, 0x01, 0x02, 0x03, 0x01}},
        {0x00, 0x85, {0x10, 0x20, 0x30, 0x40, 0x55, 0x66, 0xFE, 0xFD, 0xFC, 0x81}},
        {0xFF, 0x80, {0xEF, 0xDF, 0xCF, 0xBF, 0x55, 0x66, 0xFE, 0xFD, 0xFC, 0x84}},
    };
    // Each key acts as a 32-bit word with its sign extended, XORed high byte first: k0 over the
    // first four bytes, k1 over the last four. 0x05 changes just the fourth byte, 0x40 to 0x45.
    // 0x85 is negative and becomes FF FF FF 85, so 10 20 30 40 turns into EF DF CF C5. The two
    // middle bytes stay as they are.
    for (const auto& c : cases) {
        Bytes p = plain;
        GTXTScramble::Apply(p, static_cast<std::int8_t>(c.k0), static_cast<std::int8_t>(c.k1));
        EXPECT_EQ(p, c.expected) << "k0 " << int(c.k0) << " k1 " << int(c.k1);
        GTXTScramble::Apply(p, static_cast<std::int8_t>(c.k0), static_cast<std::int8_t>(c.k1));
        EXPECT_EQ(p, plain) << "its own inverse";
    }
}

TEST(GTXTScrambleTest, PackedTableIsKeysThenScrambledGzip) {
    const Bytes text = ToBytes("id\tval\n");
    const Bytes gz = *GCompressUtil::Compress(text);
    const Bytes file = PackTable("id\tval\n", 0x05, 0x85);
    ASSERT_EQ(file.size(), gz.size() + 2);
    EXPECT_EQ(file[0], 0x05);
    EXPECT_EQ(file[1], 0x85);
    for (size_t i = 0; i < gz.size(); ++i) {
        // The last byte is tested before the range that contains it, because it takes the key
        // itself and the three before it take the sign bytes 0xFF. The positive first key touches
        // index 3 alone.
        const std::uint8_t expected = i == 3 ? gz[i] ^ 0x05
                                      : i == gz.size() - 1 ? gz[i] ^ 0x85
                                      : i >= gz.size() - 4 ? gz[i] ^ 0xFF
                                                           : gz[i];
        EXPECT_EQ(file[i + 2], expected) << "byte " << i << " of the stream";
    }
}

TEST(GTXTScrambleTest, StreamsTooShortForAWordAreLeftAlone) {
    Bytes p = {1, 2, 3};
    // Keys of -1 would flip every bit they reach, so unchanged bytes prove that a stream shorter
    // than four bytes is skipped.
    GTXTScramble::Apply(p, -1, -1);
    EXPECT_EQ(p, (Bytes{1, 2, 3}));
}
