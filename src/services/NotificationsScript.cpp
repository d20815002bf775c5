// Reminder texts from the text store and their times, handed to the notification service.
#include "services/NotificationsScript.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "platform/LocalNotifications.h"
#include "services/PluginScript.h"

// Keeps the reminder texts and replaces the pending reminders at each pause. Start fills the
// static lists, which must happen before a pause because an empty list yields an empty message.
// OnApplicationPause then draws one text from each list and passes it to an overload of
// NotificationMessage; the one taking an hour works out a time point and forwards to the other,
// which does the scheduling.
std::string NotificationsScript::title;
std::vector<std::string> NotificationsScript::DaliyMsgs;
std::vector<std::string> NotificationsScript::RealtimeMsgs;

using std::chrono::system_clock;

void NotificationsScript::Start() {
    auto text = [this](const std::string& id) { return texts ? texts(id) : id; };
    title = text("title");
    // The lists are static and outlive the object, so without clearing, a second Start would grow
    // each from four texts to eight.
    DaliyMsgs.clear();
    RealtimeMsgs.clear();
    for (int i = 1; i <= 4; ++i) DaliyMsgs.push_back(text("notify_day_" + std::to_string(i)));
    for (int i = 1; i <= 4; ++i) RealtimeMsgs.push_back(text("notify_rt_" + std::to_string(i)));
}

system_clock::time_point NotificationsScript::Now() const { return clock ? clock() : system_clock::now(); }

std::string NotificationsScript::Pick(const std::vector<std::string>& list) {
    if (list.empty()) return {};
    // Drawn when the system pauses the game: apart from the shared generator.
    static eng::RandomApart draws{0x7E1u};
    return list[static_cast<size_t>(draws.Range(0, static_cast<int>(list.size())))];
}

std::string NotificationsScript::GetDaliyMsg() const { return Pick(DaliyMsgs); }
std::string NotificationsScript::GetRealTimeMsg() const { return Pick(RealtimeMsgs); }

void NotificationsScript::OnApplicationPause(bool paused) {
    if (!paused) return;
    // The pending set is replaced: the reminders of an earlier pause are stale now.
    platform::LocalNotifications::Get().CancelAll();
    // For a pause at 20:58:00 this one-off reminder is due at 21:03:00, and the repeating one
    // below at 21:00:00 the same evening.
    NotificationMessage(GetRealTimeMsg(), Now() + std::chrono::seconds(kRealtimeDelay), false);
    NotificationMessage(GetDaliyMsg(), kDailyHour, true);
}

system_clock::time_point NotificationsScript::NextTimeOfDay(system_clock::time_point now, int hour) {
    const std::time_t t = system_clock::to_time_t(now);
    std::tm day{};
    localtime_r(&t, &day);
    day.tm_hour = hour;
    day.tm_min = 0;
    day.tm_sec = 0;
    // -1 makes mktime work out whether summer time applies at the new hour instead of trusting the
    // flag copied from `now`.
    day.tm_isdst = -1;
    std::time_t at = std::mktime(&day);
    // Equality counts as past: at exactly 21:00:00 the answer is tomorrow's 21:00, at 20:59:59 it
    // is today's.
    if (system_clock::from_time_t(at) <= now) {
        localtime_r(&t, &day);
        day.tm_mday += 1;  // mktime carries into the next month and year
        day.tm_hour = hour;
        day.tm_min = 0;
        day.tm_sec = 0;
        day.tm_isdst = -1;
        at = std::mktime(&day);
    }
    return system_clock::from_time_t(at);
}

void NotificationsScript::NotificationMessage(const std::string& message, int hour, bool isRepeatDay) {
    NotificationMessage(message, NextTimeOfDay(Now(), hour), isRepeatDay);
}

void NotificationsScript::NotificationMessage(const std::string& message, system_clock::time_point newDate,
                                              bool isRepeatDay) {
    // The Android build posts through its own service; this one is the desktop's.
    if (PluginScript::AndroidClass::IsAndroidPlatform()) return;
    platform::LocalNotifications::Get().Schedule({title, message, system_clock::to_time_t(newDate), isRepeatDay});
}

void NotificationsScript::Dump(nlohmann::json& out) const {
    out["title"] = title;
    out["DaliyMsgs"] = DaliyMsgs;
    out["RealtimeMsgs"] = RealtimeMsgs;
}
