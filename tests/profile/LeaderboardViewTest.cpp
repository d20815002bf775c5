// The leaderboard's texts: number formats, rank labels, the table reply's entries, the
// best-score label and clearing the rows.
#include <gtest/gtest.h>

#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollList.h"
#include "profile/LeaderBoardItem.h"
#include "profile/ScoreLabelUpdater.h"
#include "profile/ScoreProtocol.h"
#include "profile/Sys.h"
#include "support/MenuFixture.h"
#include "ui/Menu2D.h"

namespace {

// Input of three characters or fewer comes back untouched, so "007" keeps its zeros, while
// "0001000" is read as a number and grouped as "1 000". Twenty nines do not fit in 64 bits and so
// take the text path, cut to 12 characters. The smallest 64-bit number must group correctly too,
// although it has no positive counterpart to negate into.
TEST(LeaderboardText, FormatNumParsesLongScoresAndKeepsShortOnes) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"999", "999"},          {"007", "007"},       {"1000", "1 000"},         {"0001000", "1 000"},
        {"1234567", "1 234 567"}, {"-1234", "-1 234"}, {"100000", "100 000"},     {"", ""},
        {"ab", "ab"},
        // Not whole numbers: shown as they came, at most 12 characters.
        {"12.5", "12.5"},        {"12ab", "12ab"},     {"abcdefghijklmnop", "abcdefghijkl"},
        {"99999999999999999999", "999999999999"},
        {"-9223372036854775808", "-9 223 372 036 854 775 808"},
    };
    for (const Case& c : cases) EXPECT_EQ(Menu2D::FormatNum(c.in), c.out) << c.in;
}

// Groups of three are counted from the right over characters, not digits. "0001000" therefore
// keeps its zeros as "0 001 000", where FormatNum gives "1 000", and the minus sign of "-100"
// becomes a group of its own.
TEST(LeaderboardText, NormalizeTextScoreGroupsCharactersWithoutParsing) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"1000", "1 000"}, {"100", "100"},         {"1234567", "1 234 567"}, {"123456", "123 456"},
        {"0001000", "0 001 000"}, {"", ""},        {"7", "7"},               {"-100", "- 100"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sys::NormalizeTextScore(c.in), c.out) << c.in;
}

// The padding is five spaces for one digit, three for two and none for three. It is no fixed
// character width, so a plain pad-to-width call would not give these labels.
TEST(LeaderboardText, RankLabelsLineUpTheFullStops) {
    EXPECT_EQ(LeaderBoardItem::RankLabel(1), "     1.  ");
    EXPECT_EQ(LeaderBoardItem::RankLabel(9), "     9.  ");
    EXPECT_EQ(LeaderBoardItem::RankLabel(10), "   10.  ");
    EXPECT_EQ(LeaderBoardItem::RankLabel(99), "   99.  ");
    EXPECT_EQ(LeaderBoardItem::RankLabel(100), "100.  ");
}

TEST(ScoreReply, EntriesSplitAtLineFeedsAndAtOneHash) {
    using Entries = std::vector<ScoreEntry>;
    // The row limit defaults to 20 here; only the check on the limit itself passes a smaller one.
    auto parse = [](std::string_view r, std::size_t rows = 20) { return ScoreProtocol::ParseTable(r, rows); };
    EXPECT_TRUE(parse("true01").empty());
    EXPECT_TRUE(parse("false01Ann#1").empty());
    EXPECT_TRUE(parse("true0").empty());
    // Entries begin right after "true01". The closing line feed leaves an empty fourth piece, so
    // three players give four entries.
    Entries three = parse("true01Ann#300\nBob#20\nCy#1\n");
    ASSERT_EQ(three.size(), 4u);
    EXPECT_TRUE(three[0].wellFormed);
    EXPECT_EQ(three[0].name, "Ann");
    EXPECT_EQ(three[0].score, "300");
    EXPECT_EQ(three[2].name, "Cy");
    EXPECT_FALSE(three[3].wellFormed) << "the empty text after the last line feed";
    // Malformed pieces keep their place in the result, so the size stays 4. Two hashes or none
    // make an entry malformed; exactly one is enough, even with nothing before or after it.
    Entries odd = parse("true01a#b#1\nnohash\n#5\nname#");
    ASSERT_EQ(odd.size(), 4u);
    EXPECT_FALSE(odd[0].wellFormed);
    EXPECT_FALSE(odd[1].wellFormed);
    EXPECT_TRUE(odd[2].wellFormed) << "an empty name still splits in two";
    EXPECT_TRUE(odd[3].wellFormed);
    EXPECT_EQ(parse("true01a#1\nb#2\nc#3", 2).size(), 2u) << "never more entries than rows";
    // The length 11 is six prefix bytes, two stray bytes and "#1" with its line feed. Each stray
    // byte gets its own replacement mark, hence two marks in the name.
    Entries bad = parse(std::string("true01\xff\xfe#1\n", 11));
    ASSERT_FALSE(bad.empty());
    EXPECT_EQ(bad[0].name, "\xEF\xBF\xBD\xEF\xBF\xBD") << "bytes that are no UTF-8 become replacement marks";
}

class LeaderboardViewTest : public testing_support::MenuTest {};

TEST_F(LeaderboardViewTest, BestScoreLabelKeepsItsSceneTextUntilTheScoreFirstChanges) {
    Build();
    eng::UILabel* best = LabelOf("BestScore");
    best->SetText("scene text");
    menu->ShowScreen(menu->m_Score.get());
    Frames(3);
    EXPECT_EQ(best->text(), "scene text") << "a best score of 0 writes nothing";
    Globals::bestScore = 1234567;
    Frames(1);
    EXPECT_EQ(best->text(), "1 234 567");
    // labelScore remembers the score last written. It still equals bestScore afterwards, which is
    // why the text "touched" survives the next frames.
    EXPECT_EQ(best->gameObject().GetComponent<ScoreLabelUpdater>()->labelScore, 1234567);
    best->SetText("touched");
    Frames(2);
    EXPECT_EQ(best->text(), "touched") << "rewritten only when the score moves";
}

TEST_F(LeaderboardViewTest, ClearingEmptiesEveryRowAndStopsTheGlide) {
    Build();
    menu->ShowScreen(menu->m_Score.get());
    menu->ClearLeaderboard();  // on an empty list
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(Row(n), (std::pair<std::string, std::string>{"", ""}));
    // Fills rows 1, 8 and 15 only, so clearing has to cope with filled and empty rows mixed.
    for (int n = 1; n <= 20; n += 7) {
        auto* row = Find("Row" + std::to_string(n));
        row->GetComponent<LeaderBoardItem>()->Fill(n, "x", "1");
    }
    auto* scroll = Find("ScoreList")->GetComponent<eng::UIScrollList>();
    // No frame runs between this and the checks, so ClearLeaderboard itself must stop the list;
    // the glide cannot have died down by itself.
    scroll->velocity = {0, 300};
    menu->ClearLeaderboard();
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(Row(n), (std::pair<std::string, std::string>{"", ""})) << n;
    EXPECT_EQ(scroll->velocity.y, 0);
}

TEST_F(LeaderboardViewTest, InformationLineColours) {
    Build();
    menu->LeaderboardInfo("oops", 1);
    EXPECT_EQ(Text("LeaderboardInfo"), "oops");
    EXPECT_FLOAT_EQ(LabelOf("LeaderboardInfo")->color.r, 1.0f);
    EXPECT_FLOAT_EQ(LabelOf("LeaderboardInfo")->color.a, 0.7f);
    // The type 1 call came first, so each of these must overwrite its colour rather than inherit
    // it. Types without a meaning of their own, such as -1, get the ordinary look.
    for (int type : {0, 2, -1}) {
        menu->LeaderboardInfo("fine", type);
        EXPECT_FLOAT_EQ(LabelOf("LeaderboardInfo")->color.g, 0.95f) << type;
        EXPECT_FLOAT_EQ(LabelOf("LeaderboardInfo")->color.a, 0.6f) << type;
    }
}

}  // namespace
