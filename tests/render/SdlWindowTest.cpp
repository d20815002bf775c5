// The SDL back end in a window: frames go straight to the display, and a frame asked to be
// kept is drawn through a copy that reads back. Runs with TW_WINDOW_TESTS=1 and a display
// (`TW_WINDOW_TESTS=1 xvfb-run -a build/tests/tests_render`); skipped otherwise, since the
// system's X and D-Bus libraries leak a little on a window's opening, which the leak
// checker of the sanitizer build reports.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/sdl/SdlRenderDevice.h"

using namespace eng;

namespace {

std::array<int, 3> PixelAt(const FramePixels& f, int x, int y) {
    const std::uint8_t* p = &f.rgb[(static_cast<size_t>(y) * f.width + x) * 3];
    return {p[0], p[1], p[2]};
}

// Left half red, right half blue, on green.
void DrawHalves(RenderDevice& dev) {
    const float w = static_cast<float>(dev.width()), h = static_cast<float>(dev.height());
    DrawList list;
    const Vec2 left[4] = {{0, h}, {w / 2, h}, {w / 2, 0}, {0, 0}};
    list.AddQuad(nullptr, BlendMode::Alpha, left, {0, 0}, {1, 1}, {1, 0, 0, 1});
    const Vec2 right[4] = {{w / 2, h}, {w, h}, {w, 0}, {w / 2, 0}};
    list.AddQuad(nullptr, BlendMode::Alpha, right, {0, 0}, {1, 1}, {0, 0, 1, 1});
    dev.BeginFrame({0, 1, 0, 1});
    dev.Draw(list);
    dev.EndFrame();
}

}  // namespace

TEST(SdlWindow, FramesGoStraightToTheDisplayUnlessOneIsToBeKept) {
    Log::SetEcho(false);
    if (!std::getenv("TW_WINDOW_TESTS") || !std::getenv("DISPLAY")) GTEST_SKIP() << "window tests not asked for";
    RenderDeviceOptions o;
    o.mode = RenderDeviceOptions::Mode::Window;
    o.width = 160;
    o.height = 120;
    o.vsync = false;
    auto dev = SdlRenderDevice::Create(o);
    auto* sdl = dynamic_cast<SdlRenderDevice*>(dev.get());
    if (!sdl || !sdl->window()) GTEST_SKIP() << "no window opens here";

    DrawHalves(*dev);
    EXPECT_FALSE(dev->frameReadable());
    FramePixels f;
    std::string error;
    EXPECT_FALSE(dev->ReadFrame(f, error));
    EXPECT_NE(error.find("straight to the display"), std::string::npos) << error;

    for (int round = 0; round < 2; ++round) {  // the kept copy is made once and reused
        dev->KeepNextFrame();
        DrawHalves(*dev);
        ASSERT_TRUE(dev->frameReadable());
        ASSERT_TRUE(dev->ReadFrame(f, error)) << error;
        ASSERT_EQ(f.width, dev->width());
        EXPECT_EQ(PixelAt(f, 10, 10), (std::array<int, 3>{255, 0, 0}));
        EXPECT_EQ(PixelAt(f, f.width - 10, f.height - 10), (std::array<int, 3>{0, 0, 255}));
        DrawHalves(*dev);  // and the next goes straight to the display again
        EXPECT_FALSE(dev->frameReadable());
    }
}
