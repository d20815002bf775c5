// The block pool: every size gets aligned room of its own, given-back blocks serve again,
// and objects made and freed through it keep their contents apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Object.h"

namespace {

TEST(BlockPool, BlocksOfEverySizeAreAlignedApartAndReusable) {
    // Sizes inside the pooled range, at its edges and beyond it.
    for (std::size_t size : {1u, 15u, 16u, 17u, 24u, 100u, 1023u, 1024u, 1025u, 5000u}) {
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 300; ++i) {
            auto* b = static_cast<unsigned char*>(eng::BlockPool::Allocate(size));
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(std::max_align_t), 0u) << size;
            std::memset(b, i & 0xff, size);
            blocks.push_back(b);
        }
        // No two blocks overlap: each still holds what was written into it.
        for (int i = 0; i < 300; ++i) {
            EXPECT_EQ(blocks[i][0], i & 0xff) << size;
            EXPECT_EQ(blocks[i][size - 1], i & 0xff) << size;
        }
        std::set<unsigned char*> given(blocks.begin(), blocks.end());
        for (unsigned char* b : blocks) eng::BlockPool::Free(b, size);
        if (eng::BlockPool::pooling() && size <= 1024) {
            // The next blocks of that size are the ones given back.
            for (int i = 0; i < 300; ++i) {
                auto* b = static_cast<unsigned char*>(eng::BlockPool::Allocate(size));
                EXPECT_EQ(given.count(b), 1u) << size;
                blocks[i] = b;
            }
            for (unsigned char* b : blocks) eng::BlockPool::Free(b, size);
        }
    }
    eng::BlockPool::Free(nullptr, 16);
}

struct Small : eng::Object {
    int value = 0;
};
struct Large : eng::Object {
    char bytes[3000] = {};
};

TEST(BlockPool, ObjectsOfDifferentSizesFreedThroughTheirBaseKeepTheirContents) {
    std::vector<std::unique_ptr<eng::Object>> objects;
    for (int i = 0; i < 500; ++i) {
        if (i % 3 == 0) {
            auto l = std::make_unique<Large>();
            l->bytes[2999] = static_cast<char>(i);
            objects.push_back(std::move(l));
        } else {
            auto s = std::make_unique<Small>();
            s->value = i;
            objects.push_back(std::move(s));
        }
    }
    // Handles outlive their object and read empty, with their counts in the pool too.
    std::weak_ptr<char> token = objects[1]->token();
    for (int i = 0; i < 500; i += 2) objects[i].reset();
    for (int i = 0; i < 500; i += 2) objects[i] = std::make_unique<Small>();
    for (int i = 1; i < 500; i += 2) {
        if (i % 3 == 0) EXPECT_EQ(static_cast<Large*>(objects[i].get())->bytes[2999], static_cast<char>(i));
        else EXPECT_EQ(static_cast<Small*>(objects[i].get())->value, i);
    }
    EXPECT_FALSE(token.expired());
    objects.clear();
    EXPECT_TRUE(token.expired());
}

}  // namespace
