// The pictures and sounds of play: every region and recipe is there, sized, seeded and sane.
//
// Set TW_ART_DUMP_DIR to a folder to get the atlas as a PAM picture to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/audio/synth/SignalAnalysis.h"
#include "scene/PlayerArt.h"
#include "scene/PlayerSounds.h"

namespace {

using scene::PlayerArt;

void DumpPam(const eng::art::Image& img, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P7\nWIDTH " << img.width() << "\nHEIGHT " << img.height()
        << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    out.write(reinterpret_cast<const char*>(img.bytes()), static_cast<std::streamsize>(img.pixels().size() * 4));
}

// Share of a region's pixels whose alpha is at least `minAlpha` (half opaque by default).
float Coverage(const eng::art::Atlas& atlas, const eng::art::AtlasRegion& r, int minAlpha = 128) {
    int solid = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) solid += atlas.image.At(x, y).a >= minAlpha;
    return static_cast<float>(solid) / static_cast<float>(r.w * r.h);
}

TEST(PlayerArt, EveryRegionIsPaintedAndTheSameEveryRun) {
    eng::art::Atlas atlas = PlayerArt::Paint();
    ASSERT_FALSE(atlas.image.empty());
    if (const char* dir = std::getenv("TW_ART_DUMP_DIR")) DumpPam(atlas.image, std::string(dir) + "/player_atlas.pam");
    struct Region {
        std::string name;
        float minCoverage;  // how much of it is solid: the soft glows are mostly see-through
    };
    std::vector<Region> regions = {
        {PlayerArt::kBullet, 0.3f},      {PlayerArt::kGoldPile, 0.3f},    {PlayerArt::kGoldBars, 0.3f},
        {PlayerArt::kAmmoBox, 0.4f},     {PlayerArt::kRocketItem, 0.2f},  {PlayerArt::kKey, 0.2f},
        {PlayerArt::kFlare, 0.05f},      {PlayerArt::kMark, 0.02f},       {PlayerArt::kBlood, 0.2f},
        {PlayerArt::kSpark, 0.05f},      {PlayerArt::kGlow, 0.05f},       {PlayerArt::kPadUp, 0.1f},
        {PlayerArt::kPadDown, 0.1f},     {PlayerArt::kPadLeft, 0.1f},     {PlayerArt::kPadRight, 0.1f},
        {PlayerArt::kShootButton, 0.5f}, {PlayerArt::kLightButton, 0.5f},
        {PlayerArt::kMarkButton, 0.5f},  {PlayerArt::kPauseButton, 0.5f}, {PlayerArt::kAmmoIcon, 0.15f},
        {PlayerArt::kFlareIcon, 0.15f},  {PlayerArt::kMarkIcon, 0.15f},   {PlayerArt::kBubble, 0.7f},
        {PlayerArt::kCounterPlate, 0.6f},
    };
    for (int i = 0; i < PlayerArt::kWalkFrames; ++i) regions.push_back({PlayerArt::PlayerFrame(i), 0.25f});
    for (const Region& r : regions) {
        const eng::art::AtlasRegion* place = atlas.Find(r.name);
        ASSERT_NE(place, nullptr) << r.name;
        EXPECT_GE(Coverage(atlas, *place), r.minCoverage) << r.name;
        EXPECT_LT(Coverage(atlas, *place), 0.999f) << r.name << " should have a see-through border";
    }
    // The pad's hub is dark glass, nowhere half opaque: its disc fills most of the square
    // (a circle of radius 28 in 64 x 64 covers 60 %), its corners stay clear.
    const eng::art::AtlasRegion* hub = atlas.Find(PlayerArt::kPadHub);
    ASSERT_NE(hub, nullptr);
    EXPECT_GE(Coverage(atlas, *hub, 1), 0.5f);
    EXPECT_LT(Coverage(atlas, *hub, 1), 0.7f);
    EXPECT_EQ(atlas.image.pixels(), PlayerArt::Paint().image.pixels());
}

TEST(PlayerArt, WalkFramesDiffer) {
    eng::art::Atlas atlas = PlayerArt::Paint();
    auto crop = [&](int i) {
        const auto* r = atlas.Find(PlayerArt::PlayerFrame(i));
        return atlas.image.Crop(r->x, r->y, r->w, r->h).pixels();
    };
    EXPECT_NE(crop(0), crop(1));
    EXPECT_NE(crop(0), crop(2));
    EXPECT_EQ(crop(1), crop(3));  // both frames with the feet together
}

TEST(PlayerSounds, RecipesHaveHeadroomEndQuietlyAndRepeat) {
    using eng::synth::Signal;
    using A = eng::synth::SignalAnalysis;
    struct Recipe {
        const char* name;
        Signal (*make)();
        double minSeconds, maxSeconds;
    };
    const Recipe recipes[] = {
        {"shot", scene::PlayerSounds::Shot, 0.2, 0.6},
        {"noammo", scene::PlayerSounds::NoAmmo, 0.05, 0.2},
        {"footsteps", scene::PlayerSounds::Footsteps, 0.55, 0.65},
        {"pickup", scene::PlayerSounds::Pickup, 0.3, 0.8},
        {"doorOpen", scene::PlayerSounds::DoorOpen, 0.8, 2.0},
        {"doorClose", scene::PlayerSounds::DoorClose, 0.5, 1.2},
        {"playerDead", scene::PlayerSounds::PlayerDead, 0.5, 1.5},
        {"deadMusic", scene::PlayerSounds::DeadMusic, 2.0, 4.0},
    };
    const char* dumpDir = std::getenv("TW_SYNTH_DUMP_DIR");
    for (const Recipe& r : recipes) {
        SCOPED_TRACE(r.name);
        Signal s = r.make();
        EXPECT_GE(s.duration(), r.minSeconds);
        EXPECT_LE(s.duration(), r.maxSeconds);
        EXPECT_LE(A::Peak(s), 0.9 + 1e-6);
        EXPECT_GT(A::Rms(s), 0.01);
        EXPECT_EQ(s.samples(), r.make().samples());
        if (dumpDir) {
            auto clip = s.ToClip(r.name);
            std::string path = std::string(dumpDir) + "/" + r.name + ".raw";
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(s.samples().data()),
                       static_cast<std::streamsize>(s.samples().size() * sizeof(float)));
        }
    }
    // One-off sounds end quietly, so that nothing stops with a pop.
    for (Signal (*make)() : {scene::PlayerSounds::Shot, scene::PlayerSounds::NoAmmo, scene::PlayerSounds::Pickup,
                             scene::PlayerSounds::DoorOpen, scene::PlayerSounds::DoorClose,
                             scene::PlayerSounds::PlayerDead, scene::PlayerSounds::DeadMusic})
        EXPECT_LT(std::fabs(make().samples().back()), 0.01);
}

}  // namespace
