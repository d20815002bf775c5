// The icon painter: each layer's shape at every size the desktop and the launchers use,
// the key where an adaptive icon's mask cannot cut it, and the same picture every run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "scene/IconArt.h"
#include "support/TestEngine.h"

using scene::IconArt;

namespace {

int Alpha(const eng::art::Image& img, float u, float v) {
    return img.At(int(u * img.width()), int(v * img.height())).a;
}

// Gold, light or dark: red and green well above blue, as the key is painted.
bool GoldAt(const eng::art::Image& img, float u, float v) {
    auto p = img.At(int(u * img.width()), int(v * img.height()));
    return p.a > 200 && p.r > 110 && p.g > 70 && p.b + 30 < p.g;
}

// The share of the picture that is gold.
float GoldShare(const eng::art::Image& img) {
    int gold = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) gold += GoldAt(img, (x + 0.5f) / img.width(), (y + 0.5f) / img.height());
    return float(gold) / float(img.width() * img.height());
}

}  // namespace

TEST(IconArt, EachLayerHasItsShapeAtEverySize) {
    for (int size : {16, 32, 48, 64, 72, 96, 108, 128, 144, 192, 256, 432, 512}) {
        SCOPED_TRACE(size);
        auto full = IconArt::Paint(size, IconArt::Layer::Full);
        auto fore = IconArt::Paint(size, IconArt::Layer::Foreground);
        auto back = IconArt::Paint(size, IconArt::Layer::Background);
        for (const auto* img : {&full, &fore, &back}) {
            EXPECT_EQ(img->width(), size);
            EXPECT_EQ(img->height(), size);
        }
        // The full icon: a rounded square, all but clear in its very corners (the edge is
        // smoothed over a pixel), opaque inside.
        EXPECT_LT(Alpha(full, 0, 0), 16);
        EXPECT_LT(Alpha(full, 0.999f, 0.999f), 16);
        EXPECT_EQ(Alpha(full, 0.5f, 0.1f), 255);
        // The background fills the whole square: the launcher's mask gives it its shape.
        for (const auto& p : back.pixels()) ASSERT_EQ(p.a, 255);
        // The foreground is clear at its edges; its key sits inside the middle 66 of 108
        // units, which every launcher mask keeps.
        EXPECT_EQ(Alpha(fore, 0.02f, 0.5f), 0);
        EXPECT_EQ(Alpha(fore, 0.5f, 0.02f), 0);
        if (size >= 32) {
            // The key reads: a good part of the picture is its gold.
            EXPECT_GT(GoldShare(fore), 0.025f);
            EXPECT_GT(GoldShare(full), 0.04f);
            const float safe = 0.5f - 33.0f / 108.0f;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
                    if (u < safe || u > 1 - safe || v < safe || v > 1 - safe) {
                        ASSERT_FALSE(GoldAt(fore, u, v));
                    }
                }
        }
    }
}

TEST(IconArt, SamePictureEveryRunAndNoneOutOfRange) {
    EXPECT_EQ(IconArt::Paint(64, IconArt::Layer::Full).pixels(), IconArt::Paint(64, IconArt::Layer::Full).pixels());
    EXPECT_TRUE(IconArt::Paint(IconArt::kMinSize - 1, IconArt::Layer::Full).empty());
    EXPECT_TRUE(IconArt::Paint(IconArt::kMaxSize + 1, IconArt::Layer::Background).empty());
    EXPECT_EQ(IconArt::LayerNamed("foreground"), IconArt::Layer::Foreground);
    EXPECT_FALSE(IconArt::LayerNamed("Full"));
}

// The painter's command line: a file for good arguments, status 2 and no file for bad ones.
TEST(IconArt, PaintIconToolWritesAPngOrRefuses) {
    testing_support::TempFolder dir;
    const std::string tool = TW_PAINT_ICON;
    const std::string out = dir.path() + "/icon.png";
    struct Case {
        std::string args;
        int status;
    };
    const Case cases[] = {
        {"--size 7 --layer full", 2},         {"--size 2049 --layer full", 2}, {"--size 48x --layer full", 2},
        {"--size 48 --layer sideways", 2},    {"--size 48 --layer", 2},        {"--colour red --size 48", 2},
        {"--size 48 --layer foreground", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        std::filesystem::remove(out);
        int rc = std::system((tool + " " + c.args + " --out " + out + " 2>/dev/null").c_str());
        ASSERT_TRUE(WIFEXITED(rc));
        EXPECT_EQ(WEXITSTATUS(rc), c.status);
        EXPECT_EQ(std::filesystem::exists(out), c.status == 0);
    }
    std::string png(8, '\0');
    std::ifstream(out, std::ios::binary).read(png.data(), 8);
    EXPECT_EQ(png, "\x89PNG\r\n\x1a\n");
}
