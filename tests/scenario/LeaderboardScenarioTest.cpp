// The leaderboard through the game binary against tarnwhistle-server on 127.0.0.1: finish
// a level, open the board, send the gold total under a name typed on the game's keys.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "engine/net/Url.h"
#include "engine/sdl/CurlHttpBackend.h"
#include "support/ServerProcess.h"
#include "support/TestEngine.h"
#include "util/ScoreWire.h"

namespace {

using testing_support::TempFolder;

// A file that can't be opened gives an empty string and no error, so it can be used inside a
// failure message. Where the text is parsed as JSON, an empty one makes the parser throw, which
// fails the test.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the binary through the shell and waits for it to end. Both strings go in unquoted, so a
// path with a space would split into two arguments.
int Game(const std::string& args, const std::string& err) {
    int rc = std::system((std::string(TW_GAME_BINARY) + " --headless --seed 3 " + args + " 2>" + err + " >/dev/null").c_str());
    // A run that did not exit normally, or could not be started by system(), becomes -1, so it
    // can't pass for the 0 the test asks for.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The body of one GET through the engine's curl transport; empty on failure.
std::string Fetch(const std::string& url) {
    eng::CurlHttpBackend http;
    http.Start(1, url, eng::HttpLimits{});
    std::vector<std::pair<std::uint64_t, eng::HttpResult>> done;
    // The transfer advances between polls, so this waits for a result at most 2000 times 5 ms,
    // about ten seconds.
    for (int i = 0; i < 2000 && done.empty(); ++i) {
        http.Poll(done);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done.empty() ? "" : done[0].second.body;
}

TEST(LeaderboardScenario, TheGoldOfAFinishedLevelIsSentUnderANameTypedOnTheKeys) {
    TempFolder dir;
    std::filesystem::create_directories(dir.path() + "/data/moregame/icons");
    // Declared after the folder, so it is destroyed first, while the folder holding its database
    // still exists.
    testing_support::ServerProcess server("sqlite:" + dir.path() + "/scores.db", dir.path() + "/data");
    ASSERT_GT(server.port(), 0);
    const std::string data = dir.path() + "/d";
    // Both launches share this profile and server: the second one sends the gold the first one
    // stored.
    const std::string common = "--data-dir " + data + " --server " + server.base();

    ASSERT_EQ(Game(common + " --autoplay --levels 1", dir.path() + "/play.err"), 0) << ReadFile(dir.path() + "/play.err");
    const int gold = nlohmann::json::parse(ReadFile(data + "/prefs.json"))["Gold"].get<int>();
    ASSERT_GT(gold, 0);

    // Someone is on the board already.
    namespace wire = g::utils::score_wire;
    // Ann goes in without the game. Her 5000 has to stay above one level's gold, since the script
    // expects her at place 1 and the new name at place 2.
    ASSERT_EQ(Fetch(server.base() + wire::kUploadPath + "?" +
                    wire::UploadQuery({"Tarnwhistle", "Ann", "5000", "1.0", "dev-ann"}, eng::Url::Escape)),
              "true01");

    const std::string script = dir.path() + "/send.txt";
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the launch. The six backspaces must empty the name field, or the label could not read
    // exactly "Ruth 7". One shift gives the capital R, the second returns to small letters for
    // "uth".
    std::ofstream(script) << "seconds 0.4\n"
                             // The second launch brings the rate prompt first.
                             "tap ButtonRateLater\n"
                             "seconds 0.5\n"
                             "tap ButtonTop\n"
                             "wait-log \"scores alltime: \"\n"
                             "expect Row1 LeaderBoardItem.name \"     1.  Ann\"\n"
                             "expect Row1 LeaderBoardItem.score \"5 000\"\n"
                             "expect Row2 LeaderBoardItem.name \"\"\n"
                             "expect ButtonSend UIButton.interactable true\n"
                             "tap ButtonSend\n"
                             "seconds 0.5\n"
                             "expect Menu Menu2D.menuState 32\n"
                             "expect NameConfirmPanel active true\n"
                             "tap backspace\n"
                             "tap backspace\n"
                             "tap backspace\n"
                             "tap backspace\n"
                             "tap backspace\n"
                             "tap backspace\n"
                             "tap shift\n"
                             "tap r\n"
                             "tap shift\n"
                             "tap u\n"
                             "tap t\n"
                             "tap h\n"
                             "tap space\n"
                             "tap 7\n"
                             "expect NameLabel UILabel.text \"Ruth 7\"\n"
                             "tap enter\n"
                             "wait-log \"score sent: \"\n"
                             "seconds 0.3\n"
                             "expect UploadMessage UILabel.text \"Score sent!\"\n"
                             "expect ButtonSend UIButton.interactable false\n"
                             "expect Menu Menu2D.menuState 3\n"
                             "tap ButtonUploadClose\n"
                             "wait-log \"scores alltime: \"\n"
                             "expect Row2 LeaderBoardItem.name \"     2.  Ruth 7\"\n"
                             "quit\n";
    const std::string err = dir.path() + "/send.err";
    // The language is fixed because the script compares the English text "Score sent!".
    ASSERT_EQ(Game(common + " --language English --script " + script, err), 0) << ReadFile(err);

    // Asks the server itself, so the game's own display can't hide a wrong upload. With 120 gold
    // the whole reply would be "true01Ann#5000", a newline, then "Ruth 7#120".
    EXPECT_EQ(Fetch(server.base() + "/score/showuserstats.php?game=Tarnwhistle&period=alltime"),
              "true01Ann#5000\nRuth 7#" + std::to_string(gold));
    // Read afresh: the earlier parse dates from before the name was typed and the score sent.
    auto prefs = nlohmann::json::parse(ReadFile(data + "/prefs.json"));
    EXPECT_EQ(prefs["PlayerName"], "Ruth 7");
    EXPECT_EQ(prefs["PlayerLastSendedScore"], gold);
    EXPECT_EQ(prefs["NameChanged"], 1);
}

}  // namespace
