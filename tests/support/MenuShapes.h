// Test fixtures over the menu's real screens: shaped with the game's own fonts, or built
// for one screen size of a parameter list.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/sdl/SdlTextRasterizer.h"
#include "engine/ui/UIRasterMetrics.h"
#include "engine/ui/UITextMetrics.h"
#include "support/MenuFixture.h"

namespace testing_support {

// The screens built with texts measured by the game's fonts.
class FontMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_TRUE(raster_.ready());
        eng::UITextMetrics::Set(std::make_shared<eng::UIRasterMetrics>(raster_));
        Build();
    }
    void TearDown() override {
        eng::UITextMetrics::Set(nullptr);
        MenuTest::TearDown();
    }
    eng::SdlTextRasterizer raster_;
};

struct Screen {
    int width, height;
};
inline void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << " x " << s.height; }
// "1280x720": a test's name per screen.
inline std::string ScreenName(const testing::TestParamInfo<Screen>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// The screens built on a screen of the parameter's size.
class ScreenMenuTest : public MenuTest, public testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        engineConfig_.screenWidth = GetParam().width;
        engineConfig_.screenHeight = GetParam().height;
        MenuTest::SetUp();
        Build();
    }
};

}  // namespace testing_support
