// The one MD5 wrapper the profile's digests and the uploads' hashes go through.
#include <gtest/gtest.h>

#include <regex>

#include "util/Md5Hex.h"

namespace {

using g::utils::Md5Hex;

TEST(Md5Hex, DigestsAreThirtyTwoLowerCaseHexCharacters) {
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    const std::regex hex("^[0-9a-f]{32}$");
    for (const char* s : {"Player", "Zoë", "игрок", "玩家", "-1", "0"}) EXPECT_TRUE(std::regex_match(Md5Hex(s), hex)) << s;
    // UTF-8 bytes, not code points: "é" is C3 A9.
    EXPECT_EQ(Md5Hex("\xC3\xA9"), Md5Hex(std::string("\xC3\xA9")));
    EXPECT_NE(Md5Hex("\xC3\xA9"), Md5Hex("\xE9"));
}

}  // namespace
