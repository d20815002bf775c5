// The command line and the script parser: well-formed values pass, malformed or
// non-finite numbers are refused with an error instead of reaching the frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/LaunchOptions.h"
#include "engine/automation/Script.h"

namespace {

using eng::LaunchOptions;

// Takes the list by value because the program name goes in front, where a real command line has
// it. The pointers lead into these strings, so they are gathered after the insert, which may move
// them. No null pointer closes argv, so Parse has to go by the count.
std::optional<LaunchOptions> ParseArgs(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "tarnwhistle");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return LaunchOptions::Parse(static_cast<int>(argv.size()), argv.data(), {}, error);
}

TEST(LaunchOptions, WindowSizesAreReadWhole) {
    // 64 and 16384 are accepted while 63 is refused. The broken rows show that the whole text must
    // match: "12a0" may not be read as 12, nor "1280x720x3" as its first two numbers. 99999999999
    // does not fit a 32-bit int.
    struct Case {
        std::string value;
        bool ok;
        int w, h;
    } cases[] = {
        {"1280x720", true, 1280, 720}, {"720x1280", true, 720, 1280}, {"64x16384", true, 64, 16384},
        {"1280x", false, 0, 0},        {"x720", false, 0, 0},         {"1280x720x3", false, 0, 0},
        {"63x720", false, 0, 0},       {"1280x99999999999", false, 0, 0}, {"12a0x720", false, 0, 0},
        {"-1280x720", false, 0, 0},
    };
    for (const auto& c : cases) {
        std::string error;
        auto o = ParseArgs({"--window", c.value}, error);
        // Stops the test on a mismatch, because the lines below read through the result.
        ASSERT_EQ(o.has_value(), c.ok) << c.value;
        if (!c.ok) {
            EXPECT_NE(error.find("bad window size"), std::string::npos) << c.value;
            continue;
        }
        EXPECT_EQ(o->windowWidth, c.w) << c.value;
        EXPECT_EQ(o->windowHeight, c.h) << c.value;
    }
}

TEST(LaunchOptions, NumbersMustBeFiniteAndInRange) {
    // 1e30 is a whole number but far beyond an int, and 4294967296 is 2^32, one past the largest
    // 32-bit seed. The step accepts both 0.0001 and 1, with 0.00009 just under the lower edge.
    // 1e-50 would turn into 0 if it were narrowed to a float.
    struct Case {
        std::string option, value;
        bool ok;
    } cases[] = {
        {"--frames", "120", true},      {"--frames", "1e3", true},     {"--frames", "1e30", false},
        {"--frames", "inf", false},     {"--frames", "nan", false},    {"--frames", "-1", false},
        {"--frames", "2.5", false},     {"--seed", "7", true},         {"--seed", "nan", false},
        {"--seed", "inf", false},       {"--seed", "4294967296", false}, {"--seed", "1.5", false},
        {"--fixed-dt", "0.02", true},   {"--fixed-dt", "0.0001", true}, {"--fixed-dt", "1", true},
        {"--fixed-dt", "nan", false},   {"--fixed-dt", "1e-50", false}, {"--fixed-dt", "0.00009", false},
        {"--fixed-dt", "inf", false},   {"--fixed-dt", "0", false},    {"--fixed-dt", "2", false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto o = ParseArgs({c.option, c.value}, error);
        EXPECT_EQ(o.has_value(), c.ok) << c.option << " " << c.value;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
        }
    }
    std::string error;
    // Given together, the options must not disturb each other. The exponent form has to arrive as
    // the integer 1000.
    auto o = ParseArgs({"--frames", "1e3", "--seed", "7", "--fixed-dt", "0.0001"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(*o->frames, 1000);
    EXPECT_EQ(*o->seed, 7u);
    EXPECT_DOUBLE_EQ(*o->fixedDt, 0.0001);
}

TEST(ScriptNumbers, NonFiniteOrOversizedNumbersDoNotParse) {
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38, and 3000000000 is
    // above the int limit of 2147483647. The tilt rows put a bad number in different places, so
    // checking just the first argument would not do.
    struct Case {
        std::string line;
        bool ok;
    } cases[] = {
        {"wait-log \"x\" 2.5", true},   {"wait-log \"x\" nan", false}, {"wait-log \"x\" inf", false},
        {"seconds 1e3", true},          {"seconds -inf", false},       {"seconds 1e39", false},
        {"tilt 0.1 -0.2 -1", true},     {"tilt inf -inf inf", false},  {"tilt 0 nan 0", false},
        {"tap-at 10 20", true},         {"tap-at 10 infinity", false}, {"frames 5", true},
        {"frames 99999999999999999999", false}, {"touch-down 3000000000 1 1", false},
    };
    for (const auto& c : cases) {
        std::string error;
        // Each row is parsed as a script of one line.
        auto script = eng::Script::Parse(c.line + "\n", error);
        EXPECT_EQ(script.has_value(), c.ok) << c.line << ": " << error;
    }
}

}  // namespace
