// One seed, one level: however late the network answers, the game binary builds the same
// maze with the same finds for the same --seed.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/GameRun.h"
#include "support/Json.h"
#include "support/ServerProcess.h"

namespace {

using testing_support::ReadJson;
using testing_support::RunGame;
using testing_support::TempFolder;

// The first level's tiles and finds, each as its name and place, in the dump's order.
std::vector<std::string> LevelOf(const nlohmann::json& dump) {
    std::vector<std::string> out;
    if (!dump.is_object()) return out;
    for (const auto& o : dump["objects"]) {
        const std::string name = o["name"];
        if (name.find("Cell") == std::string::npos && name.rfind("Item", 0) != 0) continue;
        out.push_back(name + " " + o["position"].dump());
    }
    return out;
}

std::vector<std::string> PlayFirstLevel(const TempFolder& dir, const std::string& name, int serverPort) {
    const std::string script = dir.path() + "/" + name + ".txt", dump = dir.path() + "/" + name + ".json";
    std::ofstream(script) << "frames 5\ntap ButtonPlay\nwait-log \"game ready!\" 30\nframes 2\ndump " << dump
                          << "\nquit\n";
    const auto run = RunGame("--headless --seed 3 --server http://127.0.0.1:" + std::to_string(serverPort) +
                                 " --data-dir " + dir.path() + "/" + name + " --script " + script,
                             dir, name);
    EXPECT_EQ(run.status, 0) << run.err;
    return LevelOf(ReadJson(dump));
}

TEST(SeedRepeatScenario, ASeedBuildsTheSameLevelWhetherTheNetworkRefusesAtOnceOrNeverAnswers) {
    TempFolder dir;
    // Refused at once, the ad configuration's request ends before the level is begun; to a
    // listener that never answers, it is still waiting when the run ends.
    const auto refused = PlayFirstLevel(dir, "refused", testing_support::ClosedPort());
    ASSERT_GT(refused.size(), 36u) << "the 6 x 6 tiles and at least the key";
    testing_support::SilentListener silent;
    ASSERT_GT(silent.port(), 0);
    EXPECT_EQ(PlayFirstLevel(dir, "unanswered", silent.port()), refused);
}

}  // namespace
