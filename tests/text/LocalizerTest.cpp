// Language files: the format, the choice stored under "Language", and scene texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/TextHolder.h"
#include "engine/ui/UILabel.h"
#include "support/TestEngine.h"
#include "text/Localizer.h"

namespace {

// The smallest text object: what a text mesh or a canvas label shows.
class Label : public eng::Component, public eng::TextHolder {
    TW_COMPONENT(Label)
public:
    // Tells a text that was never written from one that was written as empty, which is what a
    // missing key gives.
    std::string value = "unset";
    const std::string& text() const override { return value; }
    void SetText(std::string t) override { value = std::move(t); }
};

class LocalizerTest : public testing_support::EngineTest {
protected:
    // Localizer holds its state statically, so it is reset before each test. The scratch folder
    // goes to the front of the search path so that its lang files are found before others of the
    // same name.
    void SetUp() override {
        EngineTest::SetUp();
        Localizer::ResetState();
        saved = eng::Resources::SearchPath();
        auto path = saved;
        path.insert(path.begin(), assets.path());
        eng::Resources::SetSearchPath(path);
        std::filesystem::create_directories(assets.path() + "/lang");
        // The files differ in form on purpose: a comment line and blanks round the equals sign
        // here, CR LF line ends in the French one. The scene tests meet these forms as well as the
        // parser test.
        Write("lang/English.txt", "//English\nPlayText=Play\nTitle = Maze Run \n");
        Write("lang/French.txt", "PlayText=Jouer\r\nTitle=Labyrinthe\r\n");
        Write("lang/Russian.txt", "PlayText=Играть\n");
        Write("lang/Chinese.txt", "PlayText=开始\n");
    }
    // Restores the search path before the base class tears the engine down; both it and the system
    // language outlive a single test.
    void TearDown() override {
        eng::Resources::SetSearchPath(saved);
        eng::Application::SetSystemLanguage("English");
        EngineTest::TearDown();
    }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement and
    // can be read at once.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(assets.path() + "/" + rel) << text; }
    // The object's name is the key under which its text is looked up.
    Label* AddLabel(const std::string& name) {
        return scene().CreateObject(name)->AddComponent<Label>();
    }
    // Objects with texts have to be added before this call, because the texts are applied when the
    // scene starts. The order of the names matters: the position in the list is the index stored
    // under "Language".
    void Start(std::vector<std::string> names) {
        auto* loc = scene().CreateObject("Localizer")->AddComponent<Localizer>();
        loc->defaultLang = {"English", "lang/English.txt"};
        for (auto& n : names) loc->langs.push_back({n, "lang/" + n + ".txt"});
        engine().StartScene();
    }
    testing_support::TempFolder assets;
    std::vector<std::string> saved;
};

TEST_F(LocalizerTest, FileFormatRules) {
    std::map<std::string, std::string> d;
    // The value is the second non-empty piece between equals signs, with blanks trimmed: "A=B=C"
    // gives B and "D==E" gives E. A line with fewer than two pieces, such as "NoValue=", gives no
    // entry. The indented comment is read as the key "//note".
    Localizer::ParseLines(Localizer::SplitLines("//note=x\n //note=x\nTitle = Maze Run \nA=B=C\nD==E\nCr=v\r\n"
                                                "\n\nNoValue=\nNoEquals\n   \nA=second\n"),
                          d);
    EXPECT_EQ(d.count("//note"), 1u) << "only a comment in the first column is skipped";
    EXPECT_EQ(d["//note"], "x");
    EXPECT_EQ(d["Title"], "Maze Run");
    EXPECT_EQ(d["A"], "B") << "a value never holds '=' and the first line of a key wins";
    EXPECT_EQ(d["D"], "E");
    EXPECT_EQ(d["Cr"], "v");
    // Uses count() because operator[] would insert the missing key and hide the result.
    EXPECT_EQ(d.count("NoValue"), 0u);
    EXPECT_EQ(d.count("NoEquals"), 0u);
}

TEST_F(LocalizerTest, FirstMatchIsStoredAndItsTextsApplied) {
    // The list has one entry for Chinese, at index 3, and the traditional variant must choose it
    // too.
    eng::Application::SetSystemLanguage("ChineseTraditional");
    Label* play = AddLabel("PlayText");
    Label* score = AddLabel("Score");
    Start({"English", "French", "Russian", "Chinese"});
    // The default of -1 tells a missing entry from a stored index 0.
    EXPECT_EQ(eng::Prefs::GetInt("Language", -1), 3);
    EXPECT_EQ(play->value, "开始");
    EXPECT_EQ(score->value, "") << "a text object whose name is no key shows nothing";
    EXPECT_EQ(Localizer::GetText("PlayText").value_or("?"), "开始");
    EXPECT_FALSE(Localizer::GetText("Missing").has_value());
}

TEST_F(LocalizerTest, CanvasLabelsKeepTheirTextsAndTheLoadingLabelGetsItsOwn) {
    eng::Application::SetSystemLanguage("Chinese");
    // Has the name of a key in the file, so its text would be replaced if canvas labels were
    // treated like other text objects.
    auto* canvas = scene().CreateObject("PlayText")->AddComponent<eng::UILabel>();
    canvas->SetText("from the text table");
    eng::GameObject* loadingLabel = scene().CreateObject("PlayText");
    Label* loadingText = loadingLabel->AddComponent<Label>();
    loadingLabel->SetActive(false);
    auto* loc = scene().CreateObject("Localizer")->AddComponent<Localizer>();
    loc->defaultLang = {"English", "lang/English.txt"};
    loc->langs.push_back({"Chinese", "lang/Chinese.txt"});
    // The object is handed over directly, which lets its text be written although it is inactive.
    loc->ldg = loadingLabel;
    engine().StartScene();
    EXPECT_EQ(canvas->text(), "from the text table");
    EXPECT_EQ(loadingText->value, "开始") << "inactive, and written all the same";
}

TEST_F(LocalizerTest, AKeyTheFileLacksGivesAnEmptyText) {
    Start({"English"});
    EXPECT_EQ(Localizer::TextOf("PlayText"), "Play");
    // TextOf() gives an empty text for a missing key, where GetText() gives no value at all.
    EXPECT_EQ(Localizer::TextOf("KeyNeededText"), "");
}

TEST_F(LocalizerTest, NoMatchUsesTheDefaultAndStoresNothing) {
    eng::Application::SetSystemLanguage("Portuguese");
    Label* title = AddLabel("Title");
    Start({"French", "Russian"});
    // With nothing stored, the device language decides again at the next start, so a later match
    // is still possible.
    EXPECT_FALSE(eng::Prefs::HasKey("Language"));
    EXPECT_EQ(title->value, "Maze Run");
}

TEST_F(LocalizerTest, AStoredIndexWinsOverTheDeviceLanguage) {
    // Index 1 is French, while the device language would choose index 2.
    eng::Prefs::SetInt("Language", 1);
    eng::Application::SetSystemLanguage("Russian");
    Label* title = AddLabel("Title");
    Start({"English", "French", "Russian"});
    EXPECT_EQ(title->value, "Labyrinthe") << "CR LF files give values without the carriage return";
    EXPECT_EQ(eng::Prefs::GetInt("Language"), 1);
}

TEST_F(LocalizerTest, AStoredIndexPastTheListChoosesAgainInsteadOfCrashing) {
    // The list has three entries, so 9 points past its end. The index is dropped, the device
    // language chooses, and the new index 2 replaces the stored one.
    eng::Prefs::SetInt("Language", 9);
    eng::Application::SetSystemLanguage("Russian");
    Label* play = AddLabel("PlayText");
    Start({"English", "French", "Russian"});
    EXPECT_EQ(play->value, "Играть");
    EXPECT_EQ(eng::Prefs::GetInt("Language"), 2);
}

TEST_F(LocalizerTest, AMissingFileLeavesEveryTextEmpty) {
    // The language is in the list and matches, but set-up wrote no such file. The label ends up
    // empty and not "Play", so the default file does not stand in for a chosen file that is
    // missing.
    eng::Application::SetSystemLanguage("Faroese");
    Label* play = AddLabel("PlayText");
    Start({"Faroese"});
    EXPECT_EQ(play->value, "");
}

}  // namespace
