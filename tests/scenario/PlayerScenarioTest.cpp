// A seeded 6 x 6 level played to its final dialog by the game binary, through touches alone.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/GameRun.h"
#include "support/Json.h"

namespace {

using testing_support::TempFolder;
using nlohmann::json;

using testing_support::ReadJson;
using testing_support::ReadText;
using testing_support::RunGame;

// ---- The maze as the dump shows it ----------------------------------------------------------

struct Cell {
    int x, y;
    bool operator<(const Cell& o) const { return x != o.x ? x < o.x : y < o.y; }
    bool operator==(const Cell& o) const = default;
};

// The walls of each tile, by the tile's template name: right, left, up, down.
const std::map<std::string, std::string> kTileWalls = {
    {"noWallsCell", ""},        {"rightCell", "R"},        {"leftCell", "L"},         {"upCell", "U"},
    {"downCell", "D"},          {"rightLeftCell", "RL"},   {"rightUpCell", "RU"},     {"rightDownCell", "RD"},
    {"leftUpCell", "LU"},       {"leftDownCell", "LD"},    {"upDownCell", "UD"},      {"closedLeftCell", "LUD"},
    {"closedRightCell", "RUD"}, {"closedDownCell", "RLD"}, {"closedUpCell", "RLU"},
};
struct Step {
    char dir;
    int dx, dy;
    const char* button;
};
const Step kSteps[] = {{'R', 1, 0, "ButtonRight"}, {'L', -1, 0, "ButtonLeft"}, {'U', 0, 1, "ButtonUp"},
                       {'D', 0, -1, "ButtonDown"}};

struct Level {
    std::map<Cell, std::string> walls;
    std::optional<Cell> key;
    std::vector<Cell> gold;
    Cell start{0, 0}, exit{0, 0};
    float pace = 0;  // units per second the player settles at
};

// Cell centres sit at half units after the shift; doubling makes them odd integers.
Cell CellAt(const json& position) {
    return {static_cast<int>(std::lround(position[0].get<double>() * 2)),
            static_cast<int>(std::lround(position[1].get<double>() * 2))};
}

std::string BaseName(std::string name) {
    const std::string suffix = "(Clone)";
    if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
    return name;
}

Level ReadLevel(const json& dump) {
    Level level;
    float speed = 0, mass = 0, drag = 0;
    for (const json& o : dump["objects"]) {
        std::string name = BaseName(o["name"].get<std::string>());
        Cell c = CellAt(o["position"]);
        if (auto it = kTileWalls.find(name); it != kTileWalls.end()) level.walls[c] = it->second;
        if (name == "ItemKey") level.key = c;
        if (name == "ItemGold" || name == "ItemGold1") level.gold.push_back(c);
        for (const json& comp : o["components"]) {
            if (comp["type"] == "Control2D") {
                level.exit = CellAt(comp["exitPos"]);
                speed = comp["speed"].get<float>();
            }
            if (comp["type"] == "Rigidbody2D" && name == "playerTemplate") {
                level.start = c;
                mass = comp["mass"].get<float>();
                drag = comp["drag"].get<float>();
            }
        }
    }
    // A constant force settles at force / (mass x drag).
    if (mass > 0 && drag > 0) level.pace = speed / (mass * drag);
    return level;
}

// The moves from `a` to `b` along open sides, breadth first.
std::string Route(const Level& level, Cell a, Cell b) {
    std::map<Cell, std::pair<Cell, char>> from;
    std::deque<Cell> open{a};
    from[a] = {a, 0};
    while (!open.empty()) {
        Cell c = open.front();
        open.pop_front();
        if (c == b) break;
        const std::string& walls = level.walls.at(c);
        for (const Step& s : kSteps) {
            Cell n{c.x + 2 * s.dx, c.y + 2 * s.dy};
            if (walls.find(s.dir) != std::string::npos || !level.walls.count(n) || from.count(n)) continue;
            from[n] = {c, s.dir};
            open.push_back(n);
        }
    }
    std::string moves;
    for (Cell c = b; !(c == a); c = from.at(c).first) moves.insert(moves.begin(), from.at(c).second);
    return moves;
}

// The shortest walk from the entrance over one gold find and the key to the exit.
std::string Plan(const Level& level) {
    std::string best;
    for (Cell gold : level.gold)
        for (bool goldFirst : {true, false}) {
            std::vector<Cell> stops = {level.start, goldFirst ? gold : *level.key, goldFirst ? *level.key : gold,
                                       level.exit};
            std::string moves;
            for (size_t i = 0; i + 1 < stops.size(); ++i) moves += Route(level, stops[i], stops[i + 1]);
            if (best.empty() || moves.size() < best.size()) best = moves;
        }
    return best;
}

// One `hold` per straight run. From rest under a constant force and linear drag, the
// distance walked until the body stops again is pace x the time held, so n cells take
// n / pace seconds. A run that ends at a wall is held a little longer: pushing on squares
// the player up in the cell. A run that ends at a turning needs no precision either: the
// corner of the opening guides a body that is off by less than half the gap.
std::string Holds(const Level& level, const std::string& moves) {
    std::ostringstream out;
    Cell at = level.start;
    for (size_t i = 0; i < moves.size();) {
        size_t j = i;
        while (j < moves.size() && moves[j] == moves[i]) ++j;
        const Step* s = nullptr;
        for (const Step& k : kSteps)
            if (k.dir == moves[i]) s = &k;
        int n = static_cast<int>(j - i);
        at = {at.x + 2 * n * s->dx, at.y + 2 * n * s->dy};
        double seconds = n / level.pace;
        if (level.walls.at(at).find(s->dir) != std::string::npos) seconds += 0.3;
        out << "hold " << s->button << " " << seconds << "\n";
        i = j;
    }
    return out.str();
}

const char* kStartLevel =
    "frames 5\n"
    "tap ButtonPlay\n"
    "wait-log \"game ready!\" 30\n"
    "frames 2\n";

TEST(PlayerScenario, ASixBySixLevelIsPlayedToTheFinalDialogByTouchAlone) {
    TempFolder dir;
    // A seed whose first level has a key and gold; the first few seeds nearly all do.
    Level level;
    unsigned seed = 0;
    for (unsigned s = 3; s < 40 && !seed; ++s) {
        std::string script = dir.path() + "/look.txt";
        std::ofstream(script) << kStartLevel << "dump " << dir.path() << "/look.json\nquit\n";
        std::string args = "--headless --seed " + std::to_string(s) + " --data-dir " + dir.path() + "/look" +
                           std::to_string(s) + " --script " + script;
        const auto look = RunGame(args, dir, "look");
        ASSERT_EQ(look.status, 0) << look.err;
        level = ReadLevel(ReadJson(dir.path() + "/look.json"));
        if (level.key && !level.gold.empty()) seed = s;
    }
    ASSERT_NE(seed, 0u) << "no seed gave a 6 x 6 level with a key and gold";
    ASSERT_EQ(level.walls.size(), 36u);
    ASSERT_GT(level.pace, 1.0f);
    EXPECT_EQ(level.start, (Cell{-5, 5}));
    EXPECT_EQ(level.exit, (Cell{5, -5}));

    std::string holds = Holds(level, Plan(level));
    std::string data = dir.path() + "/play";
    std::string script = dir.path() + "/play.txt";
    std::ofstream(script) << kStartLevel << holds
                          << "wait-log \"level complete\" 3\n"
                             "frames 60\n"
                             "dump " << dir.path() << "/end.json\n"
                             "quit\n";
    const auto play = RunGame("--headless --seed " + std::to_string(seed) + " --data-dir " + data + " --script " + script,
                              dir, "play");
    ASSERT_EQ(play.status, 0) << play.err << "\nseed " << seed << ", script:\n" << ReadText(script);

    json end = ReadJson(dir.path() + "/end.json");
    int gold = -1;
    bool star = false, goldShown = false, dialogOpen = false;
    for (const json& o : end["objects"])
        for (const json& c : o["components"]) {
            if (c["type"] == "Control2D") {
                EXPECT_TRUE(c["final"].get<bool>());
                EXPECT_TRUE(c["key"].get<bool>());
                EXPECT_EQ(c["itemsCollected"], 1);
                gold = c["goldCollected"].get<int>();
            }
            if (c["type"] == "Animation" && c["clip"] == "Star1") star = true;
            if (c["type"] == "Animation" && c["clip"] == "PanelOn" && o["active"].get<bool>()) dialogOpen = true;
        }
    ASSERT_GT(gold, 0);
    for (const json& o : end["objects"])
        for (const json& c : o["components"])
            if (c["type"] == "TextMesh" && c["text"] == std::to_string(gold) + "$") goldShown = true;
    EXPECT_TRUE(dialogOpen);
    EXPECT_TRUE(goldShown) << "the final dialog shows " << gold << "$";
    EXPECT_TRUE(star) << "one find of several earns the first star";

    json prefs = ReadJson(data + "/prefs.json");
    EXPECT_EQ(prefs["ProgressLevel"], 1);
    EXPECT_EQ(prefs["Gold"], gold);
}

}  // namespace
