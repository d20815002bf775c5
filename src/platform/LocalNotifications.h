// Desktop stand-in for the device's local-notification service: a log line and a file.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace platform {

struct LocalNotification {
    std::string title;
    std::string text;
    std::time_t due = 0;  // seconds since 1970 UTC
    bool repeatDaily = false;
};

// Each scheduled notification is logged as "notification at <local date and time>
// daily|once: <text>", and the whole pending set is rewritten to notifications.json in
// the persistent data folder after every change, atomically, so the file is always whole.
class LocalNotifications {
public:
    static constexpr const char* kFileName = "notifications.json";

    static LocalNotifications& Get();

    void CancelAll();
    void Schedule(LocalNotification n);
    const std::vector<LocalNotification>& pending() const { return pending_; }

    // "2026-12-24 21:00:00" in the local time zone.
    static std::string LocalDateTime(std::time_t t);

private:
    void Write() const;
    std::vector<LocalNotification> pending_;
};

}  // namespace platform
