// Localised reminder texts, and the two reminders worked out whenever the game is paused.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

class NotificationsScript : public eng::Behaviour {
    TW_COMPONENT(NotificationsScript)
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    using TextLookup = std::function<std::string(const std::string& id)>;

    static std::string title;
    static std::vector<std::string> DaliyMsgs;
    static std::vector<std::string> RealtimeMsgs;

    // Seconds from a pause to the real-time reminder.
    static constexpr int kRealtimeDelay = 300;
    // Local hour of the daily reminder: an evening, when a player has time.
    static constexpr int kDailyHour = 21;

    // Where "now" comes from; empty reads the system clock.
    Clock clock;
    // The localised text store's lookup (scene data); empty answers each id itself, as
    // the store does for an id it lacks.
    TextLookup texts;

    void Start() override;
    void OnApplicationPause(bool paused) override;

    std::string GetDaliyMsg() const;
    std::string GetRealTimeMsg() const;
    void NotificationMessage(const std::string& message, int hour, bool isRepeatDay);
    void NotificationMessage(const std::string& message, std::chrono::system_clock::time_point newDate,
                             bool isRepeatDay);

    // The next local `hour`:00:00 strictly after `now`: today's, or tomorrow's by the
    // calendar, so a change to or from summer time still lands on the hour.
    static std::chrono::system_clock::time_point NextTimeOfDay(std::chrono::system_clock::time_point now, int hour);

    std::chrono::system_clock::time_point Now() const;
    void Dump(nlohmann::json& out) const override;

private:
    static std::string Pick(const std::vector<std::string>& list);
};
