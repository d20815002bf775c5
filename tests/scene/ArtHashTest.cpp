// Every texture and clip the game scene makes, by content hash, against the committed table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "scene/GameScene.h"
#include "support/GameSceneTest.h"

namespace {

// The table beside this file. It changes only with a deliberate change of the art: run
// the test with TW_WRITE_ART_HASHES=1 to write the new one, and look at what changed.
const std::string kTable = std::string(TW_SOURCE_DIR) + "/tests/scene/art-hashes.txt";

// FNV-1a, 64 bits: plenty to tell pictures and sounds apart, and ours to the byte.
std::uint64_t Hash(const void* data, std::size_t bytes, std::uint64_t h = 0xcbf29ce484222325ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

std::string Hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

class ArtHashTest : public testing_support::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        StartWholeScene([this] {
            if (MadeAhead()) scene::PrepareGameScene(true);
        });
    }
    // True where the start hands the art and sound to the workers first, as the game does.
    virtual bool MadeAhead() const { return false; }

    // One line per texture and clip alive, in the order they were made. Lazy ones are
    // made here, so the table holds what a player would see and hear.
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        eng::Texture::ForEachLive([&](const eng::Texture& t) {
            const auto& px = t.image().pixels();
            out.push_back("texture " + t.name() + " " + std::to_string(t.width()) + "x" + std::to_string(t.height()) +
                          " " + Hex(Hash(px.data(), px.size() * sizeof(px[0]))));
        });
        eng::AudioClip::ForEachLive([&](const eng::AudioClip& c) {
            const auto& s = c.samples();
            out.push_back("clip " + c.name() + " " + std::to_string(c.channels()) + "x" + std::to_string(c.sampleRate()) +
                          " " + std::to_string(c.frames()) + " " + Hex(Hash(s.data(), s.size() * sizeof(float))));
        });
        return out;
    }

    // Fails naming every line that differs from the committed table, and, with `inOrder`,
    // when the same lines come in another order.
    static void ExpectTheTable(bool inOrder) {
        std::vector<std::string> now = Lines();
        ASSERT_GT(now.size(), 20u) << "the scene made almost no art: the walk is broken";
        if (const char* w = std::getenv("TW_WRITE_ART_HASHES"); w && std::strcmp(w, "1") == 0) {
            std::ofstream out(kTable, std::ios::trunc);
            out << "# kind name size [frames] hash: every texture and clip of the game scene, in the order made\n";
            for (const auto& l : now) out << l << "\n";
            GTEST_SKIP() << "wrote " << kTable;
        }
        std::ifstream in(kTable);
        ASSERT_TRUE(in) << "no table at " << kTable;
        std::vector<std::string> want;
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') want.push_back(line);
        // A failure names the pictures and sounds that are new or gone, then the order.
        std::multiset<std::string> made(now.begin(), now.end()), listed(want.begin(), want.end());
        for (const auto& l : made)
            if (listed.count(l) < made.count(l)) ADD_FAILURE() << "not in the table: " << l;
        for (const auto& l : listed)
            if (made.count(l) < listed.count(l)) ADD_FAILURE() << "in the table but not made: " << l;
        if (inOrder) {
            EXPECT_EQ(now, want) << "the same art, made in another order";
        }
    }
};

// The same scene with its atlases and sounds made ahead on the worker threads. The
// textures and clips are still made on the main thread in the builders' order; only the
// content is checked here, as the zombie's art and voices are made once per process and
// head the list when an earlier test in the same process made them.
class ArtMadeAheadTest : public ArtHashTest {
protected:
    bool MadeAhead() const override { return true; }
};

TEST_F(ArtHashTest, EveryTextureAndClipIsAsInTheTable) { ExpectTheTable(true); }

TEST_F(ArtMadeAheadTest, EveryTextureAndClipIsAsInTheTable) { ExpectTheTable(false); }

TEST_F(ArtHashTest, LazyArtIsUnmadeUntilAskedAndTheSameOnceMade) {
    // A headless start paints no dialog panel and makes no long loop; asking for them
    // gives exactly what the recipes make.
    int lazyTextures = 0, lazyClips = 0;
    eng::Texture::ForEachLive([&](const eng::Texture& t) { lazyTextures += !t.painted(); });
    eng::AudioClip::ForEachLive([&](const eng::AudioClip& c) { lazyClips += !c.made(); });
    EXPECT_GE(lazyTextures, 5);
    EXPECT_GE(lazyClips, 2);
    std::vector<std::string> first = Lines();
    std::vector<std::string> second = Lines();
    EXPECT_EQ(first, second);
    eng::AudioClip::ForEachLive([&](const eng::AudioClip& c) {
        EXPECT_TRUE(c.made()) << c.name();
        EXPECT_EQ(c.samples().size(), c.frames() * c.channels()) << c.name();
    });
}

}  // namespace
