// Desktop stand-in for the analytics SDK: one JSON line per session start and end.
#pragma once

#include <string>

namespace platform {

// Appends to analytics.jsonl in the persistent data folder: {"event": "start"|"end",
// "productId", "channel", "account", "time"} with the time in seconds since 1970 UTC.
class AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kDeviceFile = "analytics-device.txt";

    static AnalyticsService& Get();

    void OnStart(const std::string& productId, const std::string& channel);
    void SetAccount(const std::string& account) { account_ = account; }
    void OnEnd();
    bool started() const { return started_; }

    // This installation's id as the SDK knows it: made once and kept in the data folder.
    std::string DeviceId();

    // Forgets the session; for tests that relaunch in-process.
    void Reset();

private:
    void Append(const char* event);
    std::string productId_, channel_, account_;
    bool started_ = false;
};

}  // namespace platform
