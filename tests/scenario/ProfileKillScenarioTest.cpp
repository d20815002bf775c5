// The game binary killed (SIGKILL) at random moments around a level's end: the profile on
// disk is always a whole state that verifies, and the gold never drops below its value
// before the level. TW_KILL_RUNS sets the number of kills (default 30) and TW_KILL_GAME
// another game binary to kill; the figures are printed at the end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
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

const char* Game() {
    const char* other = std::getenv("TW_KILL_GAME");
    return other && *other ? other : TW_GAME_BINARY;
}

struct RunResult {
    bool killed = false;
    double firstLineSeconds = -1;  // wall time from launch to the first level's line
    int firstLevelGold = -1;
};

// Starts the game playing by itself in `data`, and kills it `killAfter` seconds after the
// launch (never, when negative), or once its first level's line came.
RunResult Play(const std::string& data, double killAfter, bool stopAtFirstLine) {
    int out[2];
    if (::pipe(out) != 0) return {};
    std::fflush(nullptr);
    const auto start = Clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 2);
        ::close(out[0]);
        ::execl(Game(), Game(), "--headless", "--seed", kSeed, "--data-dir", data.c_str(), "--autoplay",
                "--levels", "3", "--level-step", "1", static_cast<char*>(nullptr));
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
        pollfd p{out[0], POLLIN, 0};
        int ready = ::poll(&p, 1, std::min(wait, 1000));
        if (killAfter >= 0 && elapsed() >= killAfter) break;
        if (ready <= 0) continue;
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
            if (r.firstLineSeconds < 0 && std::regex_match(text, m, line)) {
                r.firstLineSeconds = elapsed();
                r.firstLevelGold = std::stoi(m[1]);
                if (stopAtFirstLine) open = false;
            }
        }
    }
    r.killed = ::kill(pid, SIGKILL) == 0;
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.killed = r.killed && WIFSIGNALED(status);
    return r;
}

nlohmann::json ReadPrefs(const std::string& data) {
    std::ifstream in(data + "/prefs.json");
    return nlohmann::json::parse(in, nullptr, false);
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
    RunResult first = Play(before, -1, true);
    ASSERT_GT(first.firstLevelGold, 0);
    auto snapshot = ReadPrefs(before);
    ASSERT_TRUE(snapshot.is_object());
    const int goldBefore = snapshot.value("Gold", -1);
    ASSERT_GT(goldBefore, 0);

    // When the next level ends, on the wall clock: the median of three undisturbed runs.
    const std::string trial = dir.path() + "/trial";
    std::vector<double> ends;
    int levelGold = -1;
    for (int i = 0; i < 3; ++i) {
        CopyProfile(before, trial);
        RunResult r = Play(trial, -1, true);
        ASSERT_GT(r.firstLineSeconds, 0) << "the level ends";
        ends.push_back(r.firstLineSeconds);
        levelGold = r.firstLevelGold;
        EXPECT_EQ(ReadPrefs(trial).value("Gold", -1), goldBefore + levelGold);
    }
    std::sort(ends.begin(), ends.end());
    const double end = ends[1];

    // The gold is stored a few frames before the level's line: kills from well before
    // the line to just after it straddle that write.
    std::mt19937 rng(std::random_device{}());
    std::uniform_real_distribution<double> when(end - 0.06, end + 0.02);
    std::map<std::string, bool> accepted;
    int unchanged = 0, added = 0, notKilled = 0;
    const int runs = KillRuns();
    for (int i = 0; i < runs; ++i) {
        CopyProfile(before, trial);
        const double at = when(rng);
        RunResult r = Play(trial, at, false);
        if (!r.killed) ++notKilled;
        auto prefs = ReadPrefs(trial);
        ASSERT_TRUE(prefs.is_object()) << "kill " << i << " at " << at << " s left no whole file";
        const int gold = prefs.value("Gold", -1);
        ASSERT_GE(gold, goldBefore) << "kill " << i << " at " << at << " s";
        ASSERT_TRUE(gold == goldBefore || gold == goldBefore + levelGold) << gold;
        gold == goldBefore ? ++unchanged : ++added;
        // The profile keys as a whole; each distinct state is checked once by the game.
        nlohmann::json profile;
        for (const char* key : {"Gold", "SystemHash2", "SystemHash", "PlayerLastSendedScore", "PlayerName",
                                "PlayerNameHash", "NameChanged"})
            profile[key] = prefs.value(key, nlohmann::json());
        auto [it, fresh] = accepted.emplace(profile.dump(), false);
        if (fresh) it->second = GameAccepts(prefs, dir.path() + "/verify");
        ASSERT_TRUE(it->second) << "kill " << i << " left a profile the next launch resets: " << prefs.dump();
    }
    std::printf("kills: %d at %.3f..%.3f s (level end %.3f s); gold kept %d, level's gold added %d; "
                "%d runs had ended first; %zu distinct profiles, all accepted\n",
                runs, end - 0.06, end + 0.02, end, unchanged, added, notKilled, accepted.size());
    EXPECT_LE(notKilled, runs / 10) << "the kills should land while the game runs";
}

}  // namespace
