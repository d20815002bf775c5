// The loading display's label in the game scene takes its text from the language file.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "maze/MazeGenerator2d.h"
#include "scene/GameScene.h"
#include "support/TestEngine.h"
#include "text/Localizer.h"

namespace {

struct Case {
    const char* language;
    const char* text;
};
// GoogleTest finds this by argument-dependent lookup and names a failing case by its language and
// text instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.language << " \"" << c.text << "\""; }

class LoadingLabel : public testing_support::EngineTest, public testing::WithParamInterface<Case> {
protected:
    // The language and the localizer's state are set through static calls, not held by the
    // fixture, so both are put back before the next test.
    void TearDown() override {
        eng::Application::SetSystemLanguage("English");
        Localizer::ResetState();
        EngineTest::TearDown();
    }
};

TEST_P(LoadingLabel, ShowsTheLoadingTextOfTheDeviceLanguage) {
    // Set before the scene is built and started, so whichever step reads the language finds this
    // case's.
    eng::Application::SetSystemLanguage(GetParam().language);
    scene::BuildGameScene(engine());
    engine().StartScene();
    auto* maze = eng::Camera::main()->gameObject().GetComponent<MazeGenerator2d>();
    ASSERT_TRUE(maze && maze->title);
    EXPECT_EQ(maze->title->GetComponent<eng::TextMesh>()->text(), GetParam().text);
}

// Tests are named after the language, not the text: GoogleTest takes only ASCII letters, digits
// and underscores there.
INSTANTIATE_TEST_SUITE_P(Languages, LoadingLabel,
                         testing::Values(Case{"Chinese", "加载中…"}, Case{"Russian", "Загрузка…"},
                                         Case{"English", "Loading…"}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.language); });

}  // namespace
