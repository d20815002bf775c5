// The source tree's includes point one way; planted arrows back up are caught.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

#include "IncludeArrows.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

TEST(IncludeArrows, TheTreeKeepsToTheArrows) {
    const auto includes = layering::ReadIncludes(TW_SOURCE_DIR);
    // ReadIncludes skips a top folder that does not exist, so a wrong root yields no includes and
    // therefore no violations; this floor keeps such a run from passing.
    ASSERT_GT(includes.size(), 500u) << "the reader found too few includes to judge the tree";
    // ADD_FAILURE does not end the test, so one run lists every broken arrow.
    for (const auto& v : layering::Violations(TW_SOURCE_DIR)) ADD_FAILURE() << v;
}

// A small tree with one sound file per area; each case adds one line to one file.
struct Plant {
    // Relative to the tree's root. The file need not be in the small tree yet: Write creates
    // src/maze/MazeGenerator2d.cpp for the cases that name it.
    const char* file;
    // Appended as it stands. It may be code instead of an include, since the camera rule also
    // scans for GetComponent and Handle.
    const char* line;
    const char* rule;  // a part of the reported text; empty when the arrow is allowed
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Plant's namespace;
// without it a failing case would show the struct's raw bytes.
void PrintTo(const Plant& p, std::ostream* os) { *os << p.file << " <- " << p.line; }

class PlantedArrow : public ::testing::TestWithParam<Plant> {
protected:
    // Opens for append, so SetUp can lay down a file and a case can later add to its end. The
    // newline puts the next text on its own line, and the temporary stream closes with the
    // statement, so the text is written out before Violations reads it.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((fs::path(tree_.path()) / path).parent_path());
        std::ofstream(fs::path(tree_.path()) / path, std::ios::app) << text << "\n";
    }
    // The baseline has to break no rule while holding arrows that a plant can turn into a circle,
    // such as text to profile, which the reverse include in Sys.h closes.
    void SetUp() override {
        Write("src/main.cpp", "#include \"scene/GameScene.h\"\n#include <SDL.h>");
        Write("src/scene/GameScene.h", "#include \"game/MainControl.h\"");
        // The class line matters as much as the includes: NamesOfRoles reads LevelFlow from it,
        // and only so does a lookup of LevelFlow count as reaching the flow. The maze and actors
        // includes are the pair the hand-over table allows.
        Write("src/game/MainControl.h",
              "#include \"engine/core/Engine.h\"\n#include \"maze/MazeGenerator2d.h\"\n#include \"actors/Control2D.h\"\n"
              "class MainControl : public eng::Behaviour, public LevelFlow {};");
        Write("src/maze/MazeGenerator2d.h", "#include \"engine/core/Engine.h\"");
        Write("src/maze/MazeGrid2d.h", "#include <vector>");
        Write("src/maze/MazeGrid2d.cpp", "#include \"maze/MazeGrid2d.h\"\n#include <optional>");
        Write("src/actors/Control2D.h", "#include \"engine/core/Engine.h\"");
        Write("src/profile/Sys.h", "#include \"engine/core/Prefs.h\"");
        Write("src/text/Localizer.h", "#include \"profile/Sys.h\"");
        Write("src/util/GByteBuf.h", "#include <cstdint>");
        // A quoted include that resolves outside src/util keeps this header out of the plain set,
        // so neither the server nor the maze grid may include it.
        Write("src/util/GRandom.h", "#include \"engine/core/Random.h\"");
        // With no include it does not show up in ReadIncludes; Violations still counts it as plain
        // because it walks the folder.
        Write("src/util/Defaults.h", "// nothing included");
        Write("src/engine/core/Engine.h", "#include <vector>");
        // The file is needed even without content: an include whose target does not exist resolves
        // to an empty path and skips the area rules.
        Write("src/engine/core/Prefs.h", "");
        Write("src/engine/core/Random.h", "");
        Write("src/engine/render/Camera.h", "#include \"engine/core/Engine.h\"");
        Write("src/engine/physics/Body.h", "#include <box2d/box2d.h>\n#include \"engine/core/Engine.h\"");
        Write("src/engine/physics/internal/World.h", "#include <box2d/box2d.h>");
        Write("src/engine/sdl/SdlInput.h", "#include <SDL.h>\n#include \"engine/core/Engine.h\"");
        // Counts as a back end by the Curl in its file name; Http.h beside it does not, so the
        // same include planted there is reported.
        Write("src/engine/net/CurlHttp.cpp", "#include <curl/curl.h>");
        Write("src/engine/net/Http.h", "#include \"engine/core/Engine.h\"");
        Write("server/Main.cpp", "#include \"server/Store.h\"\n#include \"util/GByteBuf.h\"");
        Write("server/Store.h", "");
    }
    testing_support::TempFolder tree_;
};

TEST_P(PlantedArrow, IsReportedByItsRule) {
    const Plant& p = GetParam();
    ASSERT_TRUE(layering::Violations(tree_.path()).empty()) << "the small tree itself keeps to the arrows";
    Write(p.file, p.line);
    const auto found = layering::Violations(tree_.path());
    if (std::string(p.rule).empty()) {
        // The message is evaluated just on failure, so front() is not called on an empty list.
        EXPECT_TRUE(found.empty()) << found.front();
        return;
    }
    // An arrow that also closes a circle is reported twice; the rule comes first.
    ASSERT_FALSE(found.empty());
    // Violations adds single-arrow rules first, then circles, then camera reaches. Including
    // MainControl.h from MazeGenerator2d.h breaks the last two, so that case expects the circle.
    EXPECT_NE(found[0].find(p.rule), std::string::npos) << found[0];
    // A circle names the include behind each of its arrows: the plant in Sys.h gives game/profile
    // -> game/text (src/profile/Sys.h:2) -> game/profile (src/text/Localizer.h:1).
    EXPECT_NE(found[0].find(p.file), std::string::npos) << found[0];
}

// Allowed arrows stand among the refused ones, so a rule that grows too strict fails here as well
// as one that grows too lax.
INSTANTIATE_TEST_SUITE_P(
    Arrows, PlantedArrow,
    ::testing::Values(
        Plant{"src/engine/core/Engine.h", "#include \"game/MainControl.h\"", "the engine includes game code"},
        Plant{"src/engine/render/Camera.h", "#include \"scene/GameScene.h\"", "the engine includes game code"},
        Plant{"src/engine/core/Engine.h", "#include \"engine/render/Camera.h\"", "core includes another engine area"},
        Plant{"src/engine/render/Camera.h", "#include \"engine/sdl/SdlInput.h\"", "a back end included outside main"},
        Plant{"src/game/MainControl.h", "#include \"engine/sdl/SdlInput.h\"", "a back end included outside main"},
        Plant{"src/game/MainControl.h", "#include \"scene/GameScene.h\"", "includes the scene or main"},
        Plant{"src/scene/GameScene.h", "#include <SDL.h>", "library header outside the back ends"},
        Plant{"src/engine/render/Camera.h", "#include <AL/al.h>", "library header outside the back ends"},
        Plant{"src/engine/net/Http.h", "#include <curl/curl.h>", "library header outside the back ends"},
        Plant{"src/game/MainControl.h", "#include <box2d/box2d.h>", "Box2D outside the physics area"},
        Plant{"src/profile/Sys.h", "#include \"text/Localizer.h\"", "a circle among the game subsystems"},
        Plant{"src/actors/Control2D.h", "#include \"game/MainControl.h\"", "a circle among the game subsystems"},
        Plant{"src/maze/MazeGenerator2d.h", "#include \"game/MainControl.h\"", "a circle among the game subsystems"},
        Plant{"server/Store.h", "#include \"util/GRandom.h\"", "the server includes game"},
        Plant{"server/Store.h", "#include \"util/Defaults.h\"", ""},
        // Among the camera's three behaviours only the flow reaches the others.
        Plant{"src/maze/MazeGenerator2d.cpp", "#include \"actors/Control2D.h\"",
              "the generator reaches the player outside the camera's hand-over table"},
        Plant{"src/maze/MazeGenerator2d.cpp", "if (auto* f = gameObject().GetComponent<LevelFlow>()) f->OpenDeathDialog();",
              "the generator reaches the flow outside the camera's hand-over table"},
        Plant{"src/actors/Control2D.cpp", "eng::Handle<MazeGenerator2d> gen;",
              "the player reaches the generator outside the camera's hand-over table"},
        Plant{"src/actors/Control2D.h", "MainControl* flow = gameObject().GetComponent<MainControl>();",
              "the player reaches the flow outside the camera's hand-over table"},
        Plant{"src/game/MainControl.cpp", "Control2D* pc = gameObject().GetComponent<Control2D>();", ""},
        Plant{"src/game/MainControl.cpp", "#include \"maze/MazeGenerator2d.h\"", ""},
        Plant{"src/engine/render/Camera.h", "#include \"engine/physics/internal/World.h\"",
              "the physics internals included outside the physics area"},
        Plant{"src/maze/MazeGenerator2d.h", "#include \"engine/physics/internal/World.h\"",
              "the physics internals included outside the physics area"},
        Plant{"src/engine/physics/Body.h", "#include \"engine/physics/internal/World.h\"", ""},
        Plant{"src/engine/physics/Body.h", "#include \"engine/render/Camera.h\"", ""},
        Plant{"src/maze/MazeGenerator2d.h", "#include \"engine/render/Camera.h\"", ""},
        Plant{"src/main.cpp", "#include \"engine/sdl/SdlInput.h\"", ""},
        Plant{"src/maze/MazeGrid2d.h", "#include \"engine/core/Random.h\"", "a plain file includes more"},
        Plant{"src/maze/MazeGrid2d.cpp", "#include \"maze/MazeGenerator2d.h\"", "a plain file includes more"},
        Plant{"src/maze/MazeGrid2d.h", "#include <nlohmann/json.hpp>", "a plain file includes more"},
        Plant{"src/maze/MazeGrid2d.h", "#include \"util/GRandom.h\"", "a plain file includes more"},
        Plant{"src/maze/MazeGrid2d.h", "#include \"util/GByteBuf.h\"", ""},
        Plant{"src/maze/MazeGrid2d.h", "#include <functional>", ""}));

}  // namespace
