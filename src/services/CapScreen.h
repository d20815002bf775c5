// Saves the whole screen as a PNG in the persistent data folder when the space key is pressed.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

class CapScreen : public eng::Behaviour {
    TW_COMPONENT(CapScreen)
public:
    // A local date and time to the ten-thousandth of a second.
    struct LocalTime {
        int year = 1970, month = 1, day = 1;
        int hour = 0, minute = 0, second = 0;
        int tenThousandths = 0;  // 0 to 9999
    };
    using Clock = std::function<LocalTime()>;

    // A capture waits for the end of its frame; no second one starts meanwhile.
    bool isCapturing = false;
    // Real time (seconds since start-up) at which the last capture started.
    float lastPressTime = 0;
    // Where the file name's time comes from; empty reads the local wall clock.
    Clock clock;

    // Real time that must pass between two captures, so a bouncing key saves one file.
    static constexpr float kMinInterval = 0.2f;  // seconds

    // "screencapture_yyyy-MM-dd HH-mm-ss-ffff.png"
    static std::string FileName(const LocalTime& t);
    // The local wall clock, the fraction cut (not rounded) to ten-thousandths.
    static LocalTime Now();

    int captureCount() const { return captures_; }

    void Start() override;
    void Update() override;
    void Dump(nlohmann::json& out) const override;

private:
    eng::Routine Capture();
    static bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

    int captures_ = 0;  // files written
};
