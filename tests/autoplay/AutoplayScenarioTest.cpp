// The bot plays real levels through the game binary; the stored gold must add up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "support/TestEngine.h"

namespace {

TEST(AutoplayScenario, ThreeLevelsEndAndTheGoldTotalIsTheSumOfTheLevels) {
    testing_support::TempFolder dir;
    std::string out = dir.path() + "/out.txt";
    std::string cmd = std::string(TW_GAME_BINARY) + " --headless --seed 11 --data-dir " + dir.path() +
                      "/d --autoplay --levels 3 --level-step 4 >" + out + " 2>" + dir.path() + "/err.txt";
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    ASSERT_EQ(WEXITSTATUS(rc), 0);
    std::ifstream in(out);
    std::string line;
    std::regex re(R"(^autoplay: level (\d+) size (\d+) zombies (\d+) items (\d+)/(\d+) gold (\d+) stars (\d) seconds ([\d.]+) outcome (exit|death|timeout)$)");
    int lines = 0, gold = 0, exits = 0;
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, re)) continue;
        ++lines;
        gold += std::stoi(m[6]);
        if (m[9] == "exit") ++exits;
        const int collected = std::stoi(m[4]), placed = std::stoi(m[5]);
        EXPECT_LE(collected, placed + 1) << line;
    }
    EXPECT_EQ(lines, 3);
    EXPECT_GE(exits, 1) << "the bot finishes levels";
    std::ifstream prefs(dir.path() + "/d/prefs.json");
    auto j = nlohmann::json::parse(prefs, nullptr, false);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j.value("Gold", 0), gold);
}

}  // namespace
