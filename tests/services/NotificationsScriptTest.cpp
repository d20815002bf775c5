// Reminders: their texts from the store, their times from an injected clock, the pending file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "platform/LocalNotifications.h"
#include "scene/ServicesScene.h"
#include "services/NotificationsScript.h"
#include "support/SharedRandom.h"
#include "support/TestEngine.h"
#include "text/GTXTManager.h"

namespace {

using std::chrono::system_clock;

// Runs with a time zone of its own and puts the machine's back afterwards.
class ZoneTest : public testing_support::EngineTest {
protected:
    // The base fixture goes first, because it opens the fresh data folder and clears the log
    // before anything here touches notifications.
    void SetUp() override {
        EngineTest::SetUp();
        const char* tz = std::getenv("TZ");
        // Copied into a string of its own, since the pointer from getenv may stop being valid once
        // Zone calls setenv.
        savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        Zone("UTC0");
        // The notifications object is reached through a static Get(), not owned by the engine, so
        // reminders set by an earlier test could otherwise still be pending.
        platform::LocalNotifications::Get().CancelAll();
    }
    void TearDown() override {
        // An unset TZ and an empty one are different states, so the optional keeps them apart and
        // an unset variable is removed again.
        if (savedTz_) setenv("TZ", savedTz_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
        EngineTest::TearDown();
    }
    static void Zone(const char* tz) {
        setenv("TZ", tz, 1);
        // Makes the C library take up the new TZ value for the local-time conversions that follow.
        tzset();
    }
    // A local wall-clock time in the zone in force.
    static system_clock::time_point Local(int y, int mo, int d, int h, int mi, int s) {
        std::tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_sec = s;
        // Minus one lets mktime work out from the zone's rules whether summer time applies, as the
        // CET cases need on either side of a change.
        t.tm_isdst = -1;
        // The zone is read here, once: call Zone before Local, as the result is an absolute
        // instant that a later change of zone doesn't move.
        return system_clock::from_time_t(std::mktime(&t));
    }
    static std::string Text(system_clock::time_point t) {
        return platform::LocalNotifications::LocalDateTime(system_clock::to_time_t(t));
    }
    NotificationsScript* Script(system_clock::time_point now) {
        auto* n = scene().CreateObject("Notifications")->AddComponent<NotificationsScript>();
        // The clock reads now_ at each call, so it may be installed before now_ is set.
        n->clock = [this] { return now_; };
        now_ = now;
        // These texts are static and starting the scene overwrites them, so a test that starts it
        // must set them again afterwards.
        NotificationsScript::DaliyMsgs = {"d1", "d2", "d3", "d4"};
        NotificationsScript::RealtimeMsgs = {"r1", "r2", "r3", "r4"};
        NotificationsScript::title = "Tarnwhistle";
        return n;
    }
    nlohmann::json PendingFile() const {
        std::ifstream in(dataFolder() + "/notifications.json");
        // With exceptions off, a missing or broken file gives a discarded value, which fails the
        // is_array check instead of throwing.
        return nlohmann::json::parse(in, nullptr, false);
    }

    system_clock::time_point now_;
    std::optional<std::string> savedTz_;
};

TEST_F(ZoneTest, TheDailyReminderIsTheNextNineInTheEvening) {
    struct Case {
        const char* zone;
        int y, mo, d, h, mi, s;
        const char* due;
    } cases[] = {
        {"UTC0", 2026, 6, 10, 20, 59, 0, "2026-06-10 21:00:00"},
        {"UTC0", 2026, 6, 10, 20, 59, 59, "2026-06-10 21:00:00"},
        {"UTC0", 2026, 6, 10, 21, 0, 0, "2026-06-11 21:00:00"},
        {"UTC0", 2026, 6, 10, 23, 30, 0, "2026-06-11 21:00:00"},
        {"UTC0", 2026, 12, 31, 21, 0, 1, "2027-01-01 21:00:00"},
        {"UTC0", 2026, 6, 10, 0, 0, 0, "2026-06-10 21:00:00"},
        // Across the change to summer time the reminder stays at nine, 23 hours later.
        {"CET-1CEST,M3.5.0,M10.5.0/3", 2026, 3, 28, 22, 0, 0, "2026-03-29 21:00:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 2026, 10, 24, 21, 30, 0, "2026-10-25 21:00:00"},
    };
    // In the CET rows a plain 24 hours added to 21:00 would miss: it gives 22:00 on 29 March and
    // 20:00 on 25 October.
    for (const auto& c : cases) {
        Zone(c.zone);
        auto now = Local(c.y, c.mo, c.d, c.h, c.mi, c.s);
        auto due = NotificationsScript::NextTimeOfDay(now, 21);
        EXPECT_EQ(Text(due), c.due) << c.zone << " " << Text(now);
        // Strictly later: at exactly 21:00:00 the reminder moves to the next day.
        EXPECT_GT(due, now);
    }
}

TEST_F(ZoneTest, APauseSchedulesBothRemindersAndReplacesThePendingSet) {
    auto* n = Script(Local(2026, 6, 10, 20, 59, 0));
    engine().StartScene();
    Frames(1);
    // Texts of our own over what the (empty) store gave at start.
    NotificationsScript::DaliyMsgs = {"d1", "d2", "d3", "d4"};
    NotificationsScript::RealtimeMsgs = {"r1", "r2", "r3", "r4"};
    NotificationsScript::title = "Tarnwhistle";
    engine().SetApplicationPaused(true);
    Frames(1);
    // Five minutes after the pause at 20:59. The text is drawn at random, so only its first letter
    // is matched.
    long rt = eng::Log::Find("notification at 2026-06-10 21:04:00 once: r");
    long daily = eng::Log::Find("notification at 2026-06-10 21:00:00 daily: d");
    EXPECT_GE(rt, 0);
    EXPECT_GT(daily, rt) << "the real-time reminder comes first";
    auto file = PendingFile();
    ASSERT_TRUE(file.is_array());
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0]["repeat"], "once");
    EXPECT_EQ(file[0]["at"], "2026-06-10 21:04:00");
    EXPECT_EQ(file[1]["repeat"], "daily");
    EXPECT_EQ(file[1]["at"], "2026-06-10 21:00:00");
    EXPECT_EQ(file[1]["title"], "Tarnwhistle");

    // Resuming does nothing; the next pause, a day later, replaces both.
    engine().SetApplicationPaused(false);
    Frames(1);
    EXPECT_EQ(PendingFile().size(), 2u);
    // Exactly nine, so the daily reminder falls on the 12th while the other is due at 21:05. Two
    // entries, not four, show the replacement.
    n->clock = [] { return Local(2026, 6, 11, 21, 0, 0); };
    engine().SetApplicationPaused(true);
    Frames(1);
    file = PendingFile();
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0]["at"], "2026-06-11 21:05:00");
    EXPECT_EQ(file[1]["at"], "2026-06-12 21:00:00");
}

TEST_F(ZoneTest, EveryTextIsDrawnAndNoneIsFavoured) {
    auto* n = Script(Local(2026, 6, 10, 12, 0, 0));
    eng::Random::Seed(9);
    std::map<std::string, int> daily, realtime;
    const int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        // Indexing adds a key on a text's first draw, so a map of size four means each text came
        // up.
        ++daily[n->GetDaliyMsg()];
        ++realtime[n->GetRealTimeMsg()];
    }
    for (auto* counts : {&daily, &realtime}) {
        ASSERT_EQ(counts->size(), 4u);
        for (const auto& [text, count] : *counts) {
            // A quarter each, within five standard deviations (about 137).
            EXPECT_NEAR(count, kDraws / 4, 140) << text;
        }
    }
}

// A pause comes when the system decides: its draws must not shift the maze and finds of a seed.
TEST_F(ZoneTest, ThePauseDrawsLeaveTheSharedGeneratorAlone) {
    auto* n = Script(Local(2026, 6, 10, 12, 0, 0));
    EXPECT_TRUE(testing_support::LeavesSharedGeneratorAlone([&] {
        for (int i = 0; i < 10; ++i) {
            n->GetDaliyMsg();
            n->GetRealTimeMsg();
        }
    }));
}

TEST_F(ZoneTest, TheTextsComeFromTheStoreAtStart) {
    g::txt::GTXTManager::GetInstance().Init();
    scene::BuildServices(scene());  // the scene hands the store's lookup over
    engine().StartScene();
    Frames(1);
    EXPECT_EQ(NotificationsScript::title, "Tarnwhistle");
    // Stops the test here on a wrong size, before the indexing below could run past the end.
    ASSERT_EQ(NotificationsScript::DaliyMsgs.size(), 4u);
    ASSERT_EQ(NotificationsScript::RealtimeMsgs.size(), 4u);
    EXPECT_EQ(NotificationsScript::DaliyMsgs[1], "A new maze is waiting for you!");
    EXPECT_EQ(NotificationsScript::RealtimeMsgs[2], "Don't leave your gold behind!");
    for (const auto& t : NotificationsScript::DaliyMsgs) EXPECT_EQ(t.rfind("notify_", 0), std::string::npos) << t;
}

}  // namespace
