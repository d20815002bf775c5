// Screen capture on the space key: wait for the drawn frame, read it, encode and save it.
#include "services/CapScreen.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

// Saves the finished frame as a PNG named after the local time when space is pressed. Update
// filters the presses and starts Capture, which waits for the end of the frame, builds the path,
// reads and encodes the pixels and writes the file. isCapturing links the two: it blocks new
// presses until Capture has ended.
std::string CapScreen::FileName(const LocalTime& t) {
    char buf[80];
    // Zero padding keeps the fields at a fixed width, so names sort by time: a fraction of 42
    // becomes "0042".
    std::snprintf(buf, sizeof buf, "screencapture_%04d-%02d-%02d %02d-%02d-%02d-%04d.png", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, t.tenThousandths);
    return buf;
}

CapScreen::LocalTime CapScreen::Now() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    // to_time_t may round; measure the fraction from the second it gave.
    auto fraction = duration_cast<microseconds>(now - system_clock::from_time_t(secs)).count();
    // If 12.7 s was rounded to 13, the fraction is -300000; stepping back gives second 12 and
    // 700000 microseconds.
    if (fraction < 0) {
        --secs;
        fraction += 1000000;
    }
    std::tm local{};
    localtime_r(&secs, &local);
    // tm counts years from 1900 and months from 0. Dividing microseconds by 100 cuts 123456 to
    // 1234 and can give at most 9999.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
            static_cast<int>(fraction / 100)};
}

// Counts as a press, so space is ignored for the first 0.2 s after the start.
void CapScreen::Start() { lastPressTime = eng::Time::realtimeSinceStartup(); }

void CapScreen::Update() {
    // While a name is typed the space key is a space.
    if (!eng::Input::GetKeyDown("space") || isCapturing || eng::Input::textEntry()) return;
    float now = eng::Time::realtimeSinceStartup();
    // A rejected press does not move lastPressTime, so the interval runs from the last accepted
    // one.
    if (now - lastPressTime <= kMinInterval) return;
    lastPressTime = now;
    StartCoroutine(Capture(), "Capture");
}

bool CapScreen::WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then still shows in the result below.
    out.close();
    return static_cast<bool>(out);
}

eng::Routine CapScreen::Capture() {
    isCapturing = true;
    co_await eng::WaitForEndOfFrame{};

    const std::string path =
        eng::Application::persistentDataPath() + "/" + FileName(clock ? clock() : Now());
    eng::Log::Write("picPath:" + path);

    eng::FramePixels frame;
    std::vector<std::uint8_t> png;
    std::string error;
    eng::RenderSystem* render = eng::RenderSystem::active();
    if (!render) error = "this run has no render system";
    // Stops at the first step that fails, so a null render is never used and error tells of that
    // step.
    bool ok = render && render->ReadFrame(frame, error) && render->EncodePng(frame, png, error);
    if (ok) {
        eng::Log::Write("imagebytes:" + std::to_string(png.size()) + " bytes of PNG, " + std::to_string(frame.width) +
                        "x" + std::to_string(frame.height) + " RGB");
        if (WriteFile(path, png)) ++captures_;
        else eng::Log::Error("screen capture: cannot write " + path);
    } else {
        eng::Log::Error("screen capture failed: " + error);
    }
    // Reached after failures too; otherwise one failed capture would block all later ones.
    isCapturing = false;
}

void CapScreen::Dump(nlohmann::json& out) const {
    out["isCapturing"] = isCapturing;
    out["captures"] = captures_;
}
