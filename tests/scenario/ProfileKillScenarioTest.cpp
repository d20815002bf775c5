// The game binary killed (SIGKILL) at random moments around a level's end: the profile on
// disk is always a whole state that verifies, and the gold never drops below its value
// before the level. TW_KILL_RUNS sets the number of kills (default 30) and TW_KILL_GAME
// another game binary to kill; the figures are printed at the end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kSeed = "5";
// Levels an undisturbed run plays to learn the running totals; far more than end within
// the kill window, however the machine's load shifts it.
constexpr size_t kCalibrationLevels = 8;

const char* Game() {
    const char* other = std::getenv("TW_KILL_GAME");
    return other && *other ? other : TW_GAME_BINARY;
}

struct RunResult {
    bool killed = false;
    double firstLineSeconds = -1;  // wall time from launch to the first level's line
    std::vector<int> levelGold;    // each ended level's gold, in order
};

nlohmann::json ReadPrefs(const std::string& data) {
    std::ifstream in(data + "/prefs.json");
    return nlohmann::json::parse(in, nullptr, false);
}

// When to kill: `after` seconds after the launch, or, with `afterGoldChange`, `after`
// seconds after prefs.json first shows a gold other than `gold`. Never when negative.
struct KillPlan {
    double after = -1;
    bool afterGoldChange = false;
    int gold = 0;
};

// Starts the game playing by itself in `data` and kills it as planned, or lets it end by
// itself once `stopAfterLines` levels have ended (never, when 0): a kill sent on reading the
// last line could come a level late on a busy machine.
RunResult Play(const std::string& data, KillPlan plan, size_t stopAfterLines) {
    int watch = -1;
    if (plan.afterGoldChange) {
        watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch < 0 || ::inotify_add_watch(watch, data.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) return {};
    }
    double killAfter = plan.afterGoldChange ? -1 : plan.after;
    int out[2];
    if (::pipe(out) != 0) return {};
    const std::string levels = std::to_string(stopAfterLines > 0 ? stopAfterLines : 1000);
    std::fflush(nullptr);
    const auto start = Clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 2);
        ::close(out[0]);
        ::execl(Game(), Game(), "--headless", "--seed", kSeed, "--data-dir", data.c_str(), "--autoplay",
                "--levels", levels.c_str(), "--level-step", "1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    RunResult r;
    std::string pending;
    const std::regex line(R"(^autoplay: level \d+ .* gold (\d+) .*$)");
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    bool open = true;
    while (open) {
        int wait = 1000;
        if (killAfter >= 0) wait = std::max(0, static_cast<int>((killAfter - elapsed()) * 1000));
        pollfd p[2] = {{out[0], POLLIN, 0}, {watch, POLLIN, 0}};
        int ready = ::poll(p, watch >= 0 ? 2 : 1, std::min(wait, 1000));
        if (killAfter >= 0 && elapsed() >= killAfter) break;
        if (ready <= 0) continue;
        if (watch >= 0 && (p[1].revents & POLLIN)) {
            char events[4096];
            while (::read(watch, events, sizeof events) > 0) {
            }
            if (killAfter < 0 && ReadPrefs(data).value("Gold", plan.gold) != plan.gold) killAfter = elapsed() + plan.after;
            continue;
        }
        char buf[512];
        ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0) {
            open = false;
            break;
        }
        pending.append(buf, static_cast<size_t>(n));
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
            std::smatch m;
            std::string text = pending.substr(0, nl);
            if (!std::regex_match(text, m, line)) continue;
            if (r.firstLineSeconds < 0) r.firstLineSeconds = elapsed();
            r.levelGold.push_back(std::stoi(m[1]));
        }
    }
    r.killed = ::kill(pid, SIGKILL) == 0;
    ::close(out[0]);
    if (watch >= 0) ::close(watch);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.killed = r.killed && WIFSIGNALED(status);
    return r;
}

void CopyProfile(const std::string& from, const std::string& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    fs::copy_file(from + "/prefs.json", to + "/prefs.json");
}

// True when the game, launched on this profile, accepts it (no reset) with this gold.
bool GameAccepts(const nlohmann::json& prefs, const std::string& scratch) {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    std::ofstream(scratch + "/prefs.json") << prefs.dump();
    const std::string script = scratch + "/verify.txt";
    std::ofstream(script) << "frames 1\nexpect Menu Globals.ch 0\nexpect Menu Globals.bestScore "
                          << prefs.value("Gold", -1) << "\n";
    std::string cmd = std::string(Game()) + " --headless --data-dir " + scratch + " --script " + script +
                      " >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) && WEXITSTATUS(rc) == 0;
}

int KillRuns() {
    const char* v = std::getenv("TW_KILL_RUNS");
    int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 30;
}

TEST(ProfileKillScenario, AKillAroundALevelsEndNeverLosesGold) {
    testing_support::TempFolder dir;
    const std::string before = dir.path() + "/before";
    // A profile with gold already earned: one level played to its end.
    RunResult first = Play(before, {}, 1);
    ASSERT_EQ(first.levelGold.size(), 1u);
    ASSERT_GT(first.levelGold[0], 0);
    auto snapshot = ReadPrefs(before);
    ASSERT_TRUE(snapshot.is_object());
    // The player declined the rate prompt, so later launches go straight to play.
    snapshot["RateCounter"] = -1;
    std::ofstream(before + "/prefs.json") << snapshot.dump();
    const int goldBefore = snapshot.value("Gold", -1);
    ASSERT_GT(goldBefore, 0);

    // When the next level ends, on the wall clock: the median of three undisturbed runs.
    // Each plays the same levels; the gold on disk may be any of the running totals.
    const std::string trial = dir.path() + "/trial";
    std::vector<double> ends;
    std::vector<int> totals;
    for (int i = 0; i < 3; ++i) {
        CopyProfile(before, trial);
        RunResult r = Play(trial, {}, kCalibrationLevels);
        ASSERT_GT(r.firstLineSeconds, 0) << "the level ends";
        ends.push_back(r.firstLineSeconds);
        totals = {goldBefore};
        for (int g : r.levelGold) totals.push_back(totals.back() + g);
        EXPECT_EQ(ReadPrefs(trial).value("Gold", -1), totals.back());
    }
    ASSERT_GT(totals.size(), 1u);
    ASSERT_GT(totals[1], goldBefore);
    std::sort(ends.begin(), ends.end());
    const double end = ends[1];

    // The gold is stored a few frames before the level's line: kills from well before
    // the line to just after it straddle that write. Every other kill follows the first
    // file that shows new gold by up to 3 ms, where a store writing piece by piece would
    // be caught halfway.
    std::mt19937 rng(std::random_device{}());
    // A level can end within 60 ms of the launch: a draw before zero would mean no kill at
    // all, and the game would play all its levels.
    std::uniform_real_distribution<double> when(std::max(0.0, end - 0.06), end + 0.02);
    std::uniform_real_distribution<double> soonAfter(0, 0.003);
    std::map<std::string, bool> accepted;
    std::vector<int> landed(totals.size(), 0);
    int notKilled = 0;
    const int runs = KillRuns();
    for (int i = 0; i < runs; ++i) {
        CopyProfile(before, trial);
        KillPlan plan;
        plan.afterGoldChange = i % 2 == 1;
        plan.after = plan.afterGoldChange ? soonAfter(rng) : when(rng);
        plan.gold = goldBefore;
        const double at = plan.after;
        RunResult r = Play(trial, plan, 0);
        if (!r.killed) ++notKilled;
        auto prefs = ReadPrefs(trial);
        ASSERT_TRUE(prefs.is_object()) << "kill " << i << " at " << at << " s left no whole file";
        const int gold = prefs.value("Gold", -1);
        ASSERT_GE(gold, goldBefore) << "kill " << i << " at " << at << " s";
        auto total = std::find(totals.begin(), totals.end(), gold);
        ASSERT_NE(total, totals.end()) << "kill " << i << " at " << at << " s: gold " << gold
                                       << " is no running total of the levels";
        ++landed[total - totals.begin()];
        // The profile keys as a whole; each distinct state is checked once by the game.
        nlohmann::json profile;
        for (const char* key : {"Gold", "SystemHash2", "SystemHash", "PlayerLastSendedScore", "PlayerName",
                                "PlayerNameHash", "NameChanged"})
            profile[key] = prefs.value(key, nlohmann::json());
        auto [it, fresh] = accepted.emplace(profile.dump(), false);
        if (fresh) it->second = GameAccepts(prefs, dir.path() + "/verify");
        ASSERT_TRUE(it->second) << "kill " << i << " left a profile the next launch resets: " << prefs.dump();
    }
    std::string split;
    for (size_t k = 0; k < landed.size(); ++k)
        split += (k ? ", " : "") + std::to_string(landed[k]) + " with " + std::to_string(k) + " levels' gold";
    std::printf("kills: %d, half at %.3f..%.3f s (first level's line at %.3f s), half 0..3 ms after the gold "
                "changed on disk; gold before %d, after the kill: %s; "
                "%d runs had ended first; %zu distinct profiles, all accepted\n",
                runs, end - 0.06, end + 0.02, end, goldBefore, split.c_str(), notKilled, accepted.size());
    EXPECT_LE(notKilled, runs / 10) << "the kills should land while the game runs";
}

}  // namespace
