// The menu overlays (leaderboard, name panel, keyboard, upload window, more games, prompts)
// shaped with the game's fonts in every text table: one-line texts stay inside their
// rectangles, shrunk no further than is readable, and so do the widest names a player
// can type, in the rows and in the name panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/sdl/SdlTextRasterizer.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRasterMetrics.h"
#include "engine/ui/UIRect.h"
#include "profile/LeaderBoard.h"
#include "support/MenuShapes.h"
#include "ui/LabelFit.h"
#include "ui/LocLabel.h"

namespace {

namespace fs = std::filesystem;

// Below this share of its set size a text is too small to read on a phone.
constexpr float kSmallestFit = 0.6f;
// Canvas units a text keeps from each side of its rectangle.
constexpr float kEdge = 2;

std::map<std::string, std::string> Table(const fs::path& file) {
    std::map<std::string, std::string> out;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        auto tab = line.find('\t');
        if (tab != std::string::npos) out[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return out;
}

class OverlayTextFit : public testing_support::FontMenuTest {
protected:
    // Sets the text, fits it as the game does, and returns a line for a fault.
    std::string Check(eng::UILabel& label, const std::string& text) {
        label.SetText(text);
        auto* fit = label.gameObject().GetComponent<LabelFit>();
        const float size = fit && fit->baseSize > 0 ? fit->baseSize : label.fontSize;
        if (fit) fit->Fit();
        // A text touching its plate's edge is no fit either.
        const float room = label.gameObject().GetComponent<eng::UIRect>()->rectSize().x - 2 * kEdge;
        const std::string what = label.gameObject().name + " \"" + text + "\"";
        if (label.preferredWidth() > room + 0.5f)
            return what + " is " + std::to_string(label.preferredWidth()) + " wide in " + std::to_string(room);
        if (label.fontSize < size * kSmallestFit) return what + " shrunk to " + std::to_string(label.fontSize / size);
        label.fontSize = size;
        return "";
    }
};

TEST_F(OverlayTextFit, EveryOneLineTextAndTheWidestNamesFitInEveryTable) {
    const fs::path sources = fs::path(__FILE__).parent_path() / "../../assets/loc_src";
    int tables = 0;
    for (const auto& entry : fs::directory_iterator(sources)) {
        const auto table = Table(entry.path());
        ASSERT_FALSE(table.empty()) << entry.path();
        ++tables;
        const std::string lang = entry.path().stem().string();
        int checked = 0;
        for (eng::UILabel* label : scene().FindObjectsOfType<eng::UILabel>(true)) {
            auto* loc = label->gameObject().GetComponent<LocLabel>();
            if (!loc || label->wrap) continue;
            auto it = table.find(loc->locID);
            if (it == table.end()) continue;
            if (std::string f = Check(*label, it->second); !f.empty()) ADD_FAILURE() << lang << ": " << f;
            ++checked;
        }
        EXPECT_GE(checked, 14) << lang;
    }
    EXPECT_GE(tables, 9);
    // Fifteen units of the widest glyphs each script offers.
    const std::string wide[] = {"WWWWWWWWWWWWWWW", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", "ＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷ",
                                "龍龍龍龍龍龍龍龍龍龍龍龍龍龍龍", "ﷺﷺﷺﷺﷺﷺﷺﷺﷺﷺﷺﷺﷺﷺﷺ"};
    for (const std::string& name : wide) {
        for (const char* where : {"NameEntryText"})
            if (std::string f = Check(*LabelOf(where), name); !f.empty()) ADD_FAILURE() << f;
        eng::GameObject* row = Find("Row1");
        for (eng::Transform* kid : row->transform().children())
            if (kid->gameObject().name == "Name")
                if (std::string f = Check(*kid->gameObject().GetComponent<eng::UILabel>(), name); !f.empty())
                    ADD_FAILURE() << f;
    }
}

// A CJK name leaves its row's rank where every other row has it.
TEST_F(OverlayTextFit, TheRankStandsInTheSameColumnWhateverTheName) {
    menu->GetScoresDataUI("alltime");
    auto* board = menu->leaderboard->GetComponent<LeaderBoard>();
    ASSERT_NE(board, nullptr);
    board->items[0]->Fill(1, "Ann", "5");
    board->items[1]->Fill(2, "\xE5\x90\x8D\xE5\x89\x8D", "4");
    auto rankOf = [&](int i) { return board->items[i]->Rank.get(); };
    ASSERT_TRUE(rankOf(0) && rankOf(1));
    EXPECT_EQ(rankOf(0)->text(), "     1.  ");
    EXPECT_EQ(rankOf(1)->text(), "     2.  ");
    EXPECT_EQ(rankOf(0)->gameObject().GetComponent<eng::UIRect>()->anchoredPosition.x,
              rankOf(1)->gameObject().GetComponent<eng::UIRect>()->anchoredPosition.x);
    EXPECT_NEAR(rankOf(0)->preferredWidth(), rankOf(1)->preferredWidth(), 2.0f) << "the rank drawn in the same face";
}

}  // namespace

namespace {

// The font back end may come up after the first frames: a fit made on the estimate is
// made again on the real widths.
TEST_F(OverlayTextFit, AFitIsMadeAgainOnceTheFontBackEndAnswers) {
    eng::UITextMetrics::Set(nullptr);
    menu->ShowRateMenu();
    eng::UILabel* never = nullptr;
    for (eng::UILabel* l : scene().FindObjectsOfType<eng::UILabel>(true))
        if (auto* loc = l->gameObject().GetComponent<LocLabel>(); loc && loc->locID == "rate_never") never = l;
    ASSERT_NE(never, nullptr);
    never->SetText("\xD0\x91\xD0\xBE\xD0\xBB\xD1\x8C\xD1\x88\xD0\xB5 \xD0\xBD\xD0\xB5 \xD1\x81\xD0\xBF\xD1\x80\xD0\xB0\xD1\x88\xD0\xB8\xD0\xB2\xD0\xB0\xD1\x82\xD1\x8C");
    Frames(2);
    eng::UITextMetrics::Set(std::make_shared<eng::UIRasterMetrics>(raster_));
    Frames(2);
    const float room = never->gameObject().GetComponent<eng::UIRect>()->rectSize().x;
    EXPECT_LE(never->preferredWidth(), room - 2 * kEdge);
}

}  // namespace
