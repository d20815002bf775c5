// The bot plays real levels through the game binary; the stored gold must add up.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "support/GameRun.h"
#include "support/Json.h"

namespace {

TEST(AutoplayScenario, ThreeLevelsEndAndTheGoldTotalIsTheSumOfTheLevels) {
    testing_support::TempFolder dir;
    const auto run = testing_support::RunGame(
        "--headless --seed 11 --data-dir " + dir.path() + "/d --autoplay --levels 3 --level-step 4", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream in(run.out);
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
    auto j = testing_support::ReadJson(dir.path() + "/d/prefs.json");
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j.value("Gold", 0), gold);
}

TEST(AutoplayScenario, TheSecondLaunchAnswersTheRatePromptAndPlays) {
    testing_support::TempFolder dir;
    const std::string args = "--headless --seed 5 --data-dir " + dir.path() + "/d --autoplay --levels 1";
    ASSERT_EQ(testing_support::RunGame(args, dir).status, 0);
    // The second launch opens the rate prompt over the menu; the bot must get past it.
    const auto run = testing_support::RunGame(args + " --frames 20000", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("autoplay: level"), std::string::npos) << run.out;
    // "Later" puts the prompt off by four launches.
    auto j = testing_support::ReadJson(dir.path() + "/d/prefs.json");
    ASSERT_TRUE(j.is_object());
    EXPECT_GT(j.value("RateCounter", 0), j.value("SystemCounter", 0));
}

}  // namespace
