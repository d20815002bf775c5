// The flood limiter on its own clock: the sliding window, keys dropped once out of it, the
// memory ceiling with its fall-back to the address, and which part of an address counts.
#include <gtest/gtest.h>

#include "FloodLimiter.h"

namespace {

using server::FloodLimiter;

TEST(FloodLimiter, TheWindowSlidesAndOldKeysAreDropped) {
    FloodLimiter f(3, 60000);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(f.Allow("a", 1000 + i));
    EXPECT_FALSE(f.Allow("a", 2000));
    EXPECT_TRUE(f.Allow("b", 2000));
    // The first attempt leaves the window at 61000: one place comes free, not three.
    EXPECT_TRUE(f.Allow("a", 61000));
    EXPECT_FALSE(f.Allow("a", 61000));
    for (int i = 0; i < 1000; ++i) f.Allow("k" + std::to_string(i), 62000);
    // "b" (last seen at 2000) has left the window by now; "a" and the thousand remain.
    EXPECT_EQ(f.KeyCount(), 1001u);
    // A whole window later every key is gone, and so are their bytes.
    EXPECT_TRUE(f.Allow("fresh", 62000 + 60000));
    EXPECT_EQ(f.KeyCount(), 1u);
    EXPECT_LT(f.Bytes(), 1000u);
}

TEST(FloodLimiter, AtTheCeilingNewKeysAreLimitedByTheirAddress) {
    const std::size_t ceiling = 256 << 10;
    FloodLimiter f(2, 60000, ceiling);
    int refused = 0;
    for (int i = 0; i < 100000; ++i)
        if (!f.Allow("10.0.0.1\ndevice" + std::to_string(i), "10.0.0.1", 1000)) ++refused;
    EXPECT_LE(f.Bytes(), ceiling);
    // All but the keys that fit and the address's own two were refused.
    EXPECT_GE(refused, 100000 - static_cast<int>(f.KeyCount()) - 2);
    EXPECT_GT(refused, 90000);
    // Another address still has its own two in the reserve.
    EXPECT_TRUE(f.Allow("10.0.0.2\nnew", "10.0.0.2", 1000));
    EXPECT_TRUE(f.Allow("10.0.0.2\nnewer", "10.0.0.2", 1000));
    EXPECT_FALSE(f.Allow("10.0.0.2\nnewest", "10.0.0.2", 1000));
    // Once the window has passed, the ceiling is free again.
    EXPECT_TRUE(f.Allow("10.0.0.1\nlater", "10.0.0.1", 61001));
    EXPECT_EQ(f.KeyCount(), 1u);
}

TEST(FloodLimiter, AddressesCountByIPv4AddressOrIPv6Slash64) {
    struct Case {
        const char* address;
        const char* key;
    } cases[] = {
        {"127.0.0.1", "127.0.0.1"},
        {"203.0.113.9", "203.0.113.9"},
        {"::ffff:203.0.113.9", "203.0.113.9"},
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:2::/64"},
        {"2001:DB8:1:2::9", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::9", "2001:db8:1:3::/64"},
        {"::1", "0:0:0:0::/64"},
        {"not an address", "not an address"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloodLimiter::AddressKey(c.address), c.key) << c.address;
}

}  // namespace
