// Screen capture: the space key, the 0.2 s throttle, the file name and the saved bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Time.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdl/SdlRenderDevice.h"
#include "engine/input/Input.h"
#include "services/CapScreen.h"
#include "support/TestEngine.h"

namespace {

// A device whose frame is a small gradient and whose "PNG" is a readable stand-in, and
// which tells whether the frame it hands out was finished in the same frame.
class FakeDevice : public eng::NullRenderDevice {
public:
    // Counts successful reads; a read that fails returns before it is raised.
    int reads = 0;
    bool failRead = false;
    // No frame has the number -1, so a read before the first EndFrame cannot pass for one made
    // after drawing.
    long drawnFrame = -1;
    bool readAfterDraw = false;
    bool drawsFrames() const override { return true; }
    void EndFrame() override { drawnFrame = eng::Time::frameCount(); }
    bool ReadFrame(eng::FramePixels& out, std::string& error) override {
        if (failRead) {
            error = "lost the frame";
            return false;
        }
        ++reads;
        // True when EndFrame has already run in the current frame. A read made too early would
        // find the number of the frame before.
        readAfterDraw = drawnFrame == eng::Time::frameCount();
        out.width = 4;
        out.height = 2;
        // 4 by 2 pixels of three bytes each: 24 bytes, filled with 0 to 23.
        out.rgb.assign(4 * 2 * 3, 0);
        for (size_t i = 0; i < out.rgb.size(); ++i) out.rgb[i] = static_cast<std::uint8_t>(i);
        return true;
    }
    bool EncodePng(const eng::FramePixels& f, std::vector<std::uint8_t>& png, std::string&) override {
        // For the 4 by 2 frame this gives "PNG 4x2", seven bytes, which the tests look for in the
        // file and in the log.
        std::string s = "PNG " + std::to_string(f.width) + "x" + std::to_string(f.height);
        png.assign(s.begin(), s.end());
        return true;
    }
};

class CapScreenTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto device = std::make_unique<FakeDevice>();
        // Taken before the device is moved into the render system, as the unique_ptr is empty
        // afterwards.
        device_ = device.get();
        engine().AddSystem<eng::RenderSystem>(std::move(device));
        cap_ = scene().CreateObject("Capture")->AddComponent<CapScreen>();
        // A clock that follows the engine's real time, so each capture gets its own name.
        cap_->clock = [] {
            double t = eng::Time::realtimeAsDouble();
            CapScreen::LocalTime lt{2024, 3, 3, 9, 5, 7, 0};
            // At 0.75 s of engine time the clock reads second 7 and fraction 7500; at 1.25 s it
            // reads second 8 and fraction 2500.
            lt.second += static_cast<int>(t);
            lt.tenThousandths = static_cast<int>((t - static_cast<int>(t)) * 10000);
            return lt;
        };
        engine().StartScene();
        Frames(30);  // half a second: past the throttle that starts at start-up
    }
    void PressSpace() {
        input().KeyDown("space");
        // The key has to be down while a frame runs for the press to be noticed. The release comes
        // after that frame, so a caller pressing twice needs a frame in between.
        Frames(1);
        input().KeyUp("space");
    }
    // Runs frames until `seconds` of real time have passed.
    void Wait(double seconds) {
        // The small allowance keeps a rounding error in the summed frame times from costing one
        // frame more.
        double until = eng::Time::realtimeAsDouble() + seconds - 1e-6;
        while (eng::Time::realtimeAsDouble() < until) Frames(1);
    }
    std::vector<std::string> Captures() const {
        std::vector<std::string> names;
        // The data folder can hold other files as well, so names are taken by their prefix.
        for (const auto& e : std::filesystem::directory_iterator(dataFolder()))
            if (e.path().filename().string().rfind("screencapture_", 0) == 0) names.push_back(e.path().filename().string());
        // A directory is listed in no fixed order; sorting lets tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    FakeDevice* device_ = nullptr;  // owned by the render system
    CapScreen* cap_ = nullptr;
};

TEST_F(CapScreenTest, PressesCloserThanTheThrottleGiveOneFileFartherApartTwo) {
    struct Case {
        double gap;
        size_t files;
    } cases[] = {{0.1, 1}, {0.3, 2}};
    for (const Case& c : cases) {
        for (const auto& name : Captures()) std::filesystem::remove(std::filesystem::path(dataFolder()) / name);
        PressSpace();
        // PressSpace has already run one frame, which counts towards the gap: for 0.3 s the wait
        // is about 0.283 s and the second press lands 0.3 s after the first.
        Wait(c.gap - 1.0 / 60);
        PressSpace();
        Frames(2);
        auto names = Captures();
        EXPECT_EQ(names.size(), c.files) << c.gap << " s apart";
        if (names.size() == 2) {
            EXPECT_NE(names[0], names[1]) << "the fraction of a second differs";
        }
        // Longer than the throttle, so the last press of this case cannot swallow the first press
        // of the next.
        Wait(0.5);
    }
}

TEST_F(CapScreenTest, APressWithinTheFirstFifthOfASecondAfterStartIsIgnored) {
    auto* late = scene().CreateObject("Late")->AddComponent<CapScreen>();
    late->clock = [] { return CapScreen::LocalTime{2024, 1, 1, 0, 0, 0, 1}; };
    // The fixture's own component is long past its throttle and would answer the press, so it is
    // switched off and leaves the new one alone with the key.
    cap_->gameObject().SetActive(false);
    Frames(1);  // Start() of the new behaviour notes the time
    PressSpace();
    Frames(2);
    EXPECT_TRUE(Captures().empty());
    Wait(0.25);
    PressSpace();
    Frames(2);
    // The press inside the throttle left no file, so the whole list is this one name. The fraction
    // 1 is padded to 0001.
    EXPECT_EQ(Captures(), (std::vector<std::string>{"screencapture_2024-01-01 00-00-00-0001.png"}));
}

TEST_F(CapScreenTest, TheFileHoldsTheEncodedFrameReadAfterTheFrameWasDrawnWithTheLogLines) {
    cap_->clock = [] { return CapScreen::LocalTime{2024, 3, 3, 9, 5, 7, 1234}; };
    // The clock stands still here, so the path is known beforehand and an older file can be put in
    // its place.
    const std::string path = dataFolder() + "/screencapture_2024-03-03 09-05-07-1234.png";
    { std::ofstream(path) << "an older capture of the same name"; }
    PressSpace();
    // No frame is run after the press, so the flag, the file and the log lines must all be
    // finished within the frame that saw the key.
    EXPECT_FALSE(cap_->isCapturing) << "done at the end of the frame of the press";
    EXPECT_EQ(device_->reads, 1);
    EXPECT_TRUE(device_->readAfterDraw);
    std::ifstream in(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    // Comparing the whole content shows that the older file was replaced, not added to or partly
    // overwritten.
    EXPECT_EQ(content, "PNG 4x2");
    EXPECT_TRUE(eng::Log::Contains("picPath:" + path));
    EXPECT_TRUE(eng::Log::Contains("imagebytes:7 bytes"));
    EXPECT_EQ(cap_->captureCount(), 1);
}

TEST_F(CapScreenTest, AFailedReadIsLoggedAndWritesNothing) {
    device_->failRead = true;
    PressSpace();
    Frames(1);
    // The failure comes before a file is opened, so not even an empty one is left behind.
    EXPECT_TRUE(Captures().empty());
    EXPECT_TRUE(eng::Log::Contains("screen capture failed: lost the frame"));
    EXPECT_FALSE(cap_->isCapturing) << "the next press may try again";
}

TEST(CapScreenAloneTest, WithoutARenderSystemTheCaptureFailsCleanly) {
    // This test has no fixture, so the folder, log and engine are set up by hand. The folder is
    // declared before the engine and therefore outlives it.
    testing_support::TempFolder data;
    eng::Log::SetEcho(false);
    eng::Application::SetDataFolder(data.path());
    eng::Engine engine;
    auto* input = engine.AddSystem<eng::InputSystem>();
    auto* cap = engine.scene().CreateObject("Capture")->AddComponent<CapScreen>();
    engine.StartScene();
    // Half a second of frames, so that the throttle running from start-up does not hide the
    // failure under test.
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
    input->KeyDown("space");
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(eng::Log::Contains("screen capture failed: this run has no render system"));
    EXPECT_FALSE(cap->isCapturing);
    EXPECT_EQ(cap->captureCount(), 0);
}

// Big-endian 32-bit number at `at`.
std::uint32_t Be32(const std::string& s, size_t at) {
    // Each char goes through an unsigned byte first: where char is signed, a value from 0x80 up
    // would fill the higher bits with ones. The bytes 0, 0, 1, 64 give 256 + 64 = 320. The caller
    // makes sure that four bytes are there.
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

TEST(CapScreenPngTest, TheSavedFileIsAnRgbPngOfTheWindowsSize) {
    testing_support::TempFolder data;
    eng::Log::SetEcho(false);
    eng::Application::SetDataFolder(data.path());
    eng::Engine engine;
    auto* input = engine.AddSystem<eng::InputSystem>();
    eng::RenderDeviceOptions o;
    o.mode = eng::RenderDeviceOptions::Mode::Offscreen;
    o.width = 320;
    o.height = 200;
    auto device = eng::SdlRenderDevice::Create(o);
    if (!device->drawsFrames()) GTEST_SKIP() << "no SDL renderer on this machine";
    engine.AddSystem<eng::RenderSystem>(std::move(device));
    auto* cap = engine.scene().CreateObject("Capture")->AddComponent<CapScreen>();
    cap->clock = [] { return CapScreen::LocalTime{2024, 3, 3, 9, 5, 7, 1234}; };
    engine.StartScene();
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
    input->KeyDown("space");
    engine.Frame(1.0f / 60);
    std::ifstream in(data.path() + "/screencapture_2024-03-03 09-05-07-1234.png", std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), {});
    // A PNG starts with an 8-byte signature and the IHDR chunk: 4 bytes of length, 4 of type, 13
    // of data and 4 of checksum, 33 in all. The fixed positions read below all lie inside these.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // The chunk's data starts at 8 + 4 + 4 = 16 with the width; the height follows at 20, the bit
    // depth at 24 and the colour type at 25.
    EXPECT_EQ(Be32(png, 16), 320u);
    EXPECT_EQ(Be32(png, 20), 200u);
    EXPECT_EQ(png[24], 8) << "8 bits a channel";
    EXPECT_EQ(png[25], 2) << "colour type 2: RGB without alpha";
}

TEST(CapScreenNameTest, WritesTheLocalTimeToTenThousandths) {
    struct Case {
        CapScreen::LocalTime t;
        const char* name;
    } cases[] = {
        {{2024, 3, 3, 9, 5, 7, 1234}, "screencapture_2024-03-03 09-05-07-1234.png"},
        {{1999, 12, 31, 23, 59, 59, 9999}, "screencapture_1999-12-31 23-59-59-9999.png"},
        {{2025, 1, 1, 0, 0, 0, 7}, "screencapture_2025-01-01 00-00-00-0007.png"},
    };
    // The rows differ in which fields need leading zeros: month 3 becomes 03 and fraction 7
    // becomes 0007, while 9999 already fills its four places. The fixed widths make names sort by
    // time.
    for (const Case& c : cases) EXPECT_EQ(CapScreen::FileName(c.t), c.name);
}

TEST(CapScreenNameTest, TheWallClockGivesAPlausibleLocalTime) {
    CapScreen::LocalTime t = CapScreen::Now();
    // The real clock can only be held to ranges; a machine whose date is set before 2020 fails
    // here.
    EXPECT_GE(t.year, 2020);
    EXPECT_TRUE(t.month >= 1 && t.month <= 12);
    EXPECT_TRUE(t.tenThousandths >= 0 && t.tenThousandths <= 9999);
}

}  // namespace

TEST_F(CapScreenTest, WhileANameIsTypedTheSpaceKeyIsASpace) {
    eng::Input::SetTextEntry(true);
    PressSpace();
    Frames(2);
    EXPECT_TRUE(Captures().empty());
    eng::Input::SetTextEntry(false);
    // Clears the throttle whether or not the ignored press restarted it, so the next press depends
    // on the text entry alone.
    Wait(0.3);
    PressSpace();
    Frames(2);
    EXPECT_EQ(Captures().size(), 1u) << "the entry closed: space captures again";
}
