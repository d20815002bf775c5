// Tests of the text-table reader: lines, cells, the header, template rows, damaged tables.
#include <gtest/gtest.h>

#include <string>

#include "TextTestSupport.h"
#include "text/GCompressUtil.h"
#include "text/GTXTStorage.h"
#include "text/TXTFactory.h"

using namespace texttest;
using g::txt::GTXT;
using g::txt::GTXTStorage;
using g::txt::TXTFactory;
using g::txt::TXTloc;

namespace {

// The tests pack a table from plain text in memory, read it back through ReadLoc and compare what
// RecordingStorage kept: the rows and the number of TxtComplete calls. ReadLoc hands
// GTXTStorage::ReadTXT a TXTloc template and the filler from TXTFactory, while one test brings a
// row type and filler of its own. Two kinds of refusal are told apart: a bad line is dropped and
// the remaining rows are still delivered, whereas a bad table returns false and never reaches
// TxtComplete. The log is shared by the process, so the fixture empties it before a test, and
// loops that check messages empty it again for each case.
class GTXTStorageTest : public QuietLogTest {};

}  // namespace

// The first line is taken as the header whatever it says, so "title\tThe title" yields no row and
// only title2 arrives. A row needs two cells, but they may be empty: "\tB" becomes {"", "B"}. Only
// the line feed ends a line, which is why a carriage return stays on the last cell as "A\r".
TEST_F(GTXTStorageTest, LayoutsOfLinesAndCells) {
    const struct {
        const char* what;
        std::string text;
        Rows rows;
    } cases[] = {
        {"final line feed", "id\tval\na\tA\nb\tB\n", {{"a", "A"}, {"b", "B"}}},
        {"no final line feed", "id\tval\na\tA\nb\tB", {{"a", "A"}, {"b", "B"}}},
        {"header alone", "id\tval", {}},
        {"header alone with line feed", "id\tval\n", {}},
        {"nothing at all", "", {}},
        {"header looks like a row", "title\tThe title\ntitle2\tx\n", {{"title2", "x"}}},
        {"extra cells ignored", "id\tval\tnote\na\tA\tignored\textra\n", {{"a", "A"}}},
        {"empty cell counts", "id\tval\na\t\n\tB\n", {{"a", ""}, {"", "B"}}},
        {"carriage return stays", "id\tval\r\na\tA\r\n", {{"a", "A\r"}}},
        {"utf-8 and escapes kept", "id\tval\nt\t\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD {{0}}\\n\n",
         {{"t", "\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD {{0}}\\n"}}},
    };
    for (const auto& c : cases) {
        // PackTable casts the key to int8_t, so 0x05 is 5 and 0x85 is -123: every layout is read
        // with a positive and a negative head key.
        for (std::uint8_t k0 : {0x05, 0x85}) {
            // Without this, a "refused" logged by an earlier case would fail the check at the end
            // of the loop.
            eng::Log::Clear();
            RecordingStorage storage;
            EXPECT_TRUE(ReadLoc(PackTable(c.text, k0, 0xC3), storage)) << c.what;
            EXPECT_EQ(storage.completions, 1) << c.what << ": TxtComplete runs once, also for no rows";
            EXPECT_EQ(storage.rows, c.rows) << c.what << " k0 " << int(k0);
            EXPECT_FALSE(eng::Log::Contains("refused")) << c.what;
        }
    }
}

TEST_F(GTXTStorageTest, ShortRowsAreRefusedAndLoggedTheRestKept) {
    RecordingStorage storage;
    ASSERT_TRUE(ReadLoc(PackTable("id\tval\na\tA\nlonely\n\nb\tB\n"), storage));
    EXPECT_EQ(storage.rows, (Rows{{"a", "A"}, {"b", "B"}}));
    EXPECT_TRUE(eng::Log::Contains("line 3 refused (1 cells): lonely"));
    EXPECT_TRUE(eng::Log::Contains("line 4 refused (1 cells): "));
}

TEST_F(GTXTStorageTest, OnlyTheFirstTenRefusedLinesAreLoggedThenACount) {
    std::string text = "id\tval\na\tA\n";
    for (int i = 0; i < 25; ++i) text += "bad" + std::to_string(i) + "\n";
    text += "b\tB\n";
    RecordingStorage storage;
    ASSERT_TRUE(ReadLoc(PackTable(text), storage));
    EXPECT_EQ(storage.rows, (Rows{{"a", "A"}, {"b", "B"}}));
    EXPECT_EQ(eng::Log::Lines().size(), 11u);
    EXPECT_TRUE(eng::Log::Contains("line 3 refused (1 cells): bad0"));
    EXPECT_TRUE(eng::Log::Contains("line 12 refused (1 cells): bad9"));
    EXPECT_FALSE(eng::Log::Contains("bad10"));
    EXPECT_TRUE(eng::Log::Contains("15 more lines refused, 25 in all"));
}

TEST_F(GTXTStorageTest, RowsStartAsCopiesOfTheTemplate) {
    // A row type of its own, filled by header name: the reader is not tied to TXTloc.
    struct Entry : GTXT {
        std::string key, size = "unset", colour = "grey";
        // Copies the whole Entry, so a field the filler leaves alone keeps the template's value,
        // as colour does here.
        std::unique_ptr<GTXT> Clone() const override { return std::make_unique<Entry>(*this); }
    };
    // TxtComplete receives the rows by value and they are destroyed when it returns, so the
    // entries are copied out into `got`. The cast to a reference throws if a row is not an Entry,
    // that is, if the reader made rows by anything but the template's Clone.
    struct Collect : GTXTStorage {
        std::vector<Entry> got;
        void TxtComplete(std::vector<std::unique_ptr<GTXT>> dataList) override {
            for (auto& row : dataList) got.push_back(dynamic_cast<Entry&>(*row));
        }
    } storage;
    Entry templ;
    templ.colour = "red";
    std::vector<std::string> seenHeader;
    auto filler = [&](GTXT& row, const std::vector<std::string>& fieldsName, const std::vector<std::string>& data) {
        seenHeader = fieldsName;
        auto& e = dynamic_cast<Entry&>(row);
        // Bounded by both lists, because a row may have fewer or more cells than the header has
        // names.
        for (size_t i = 0; i < fieldsName.size() && i < data.size(); ++i) {
            if (fieldsName[i] == "key") e.key = data[i];
            if (fieldsName[i] == "size") e.size = data[i];
        }
        return true;
    };
    // The columns stand in the order size, key, the reverse of the fields in Entry, so the values
    // land correctly only when matched by header name. The second row has an empty size cell,
    // which overwrites "unset" with an empty string.
    ASSERT_TRUE(GTXTStorage::ReadTXT(PackTable("size\tkey\nbig\tk1\n\tk2\n"), storage, templ, filler));
    EXPECT_EQ(seenHeader, (std::vector<std::string>{"size", "key"}));
    ASSERT_EQ(storage.got.size(), 2u);
    EXPECT_EQ(storage.got[0].key, "k1");
    EXPECT_EQ(storage.got[0].size, "big");
    EXPECT_EQ(storage.got[1].size, "");
    EXPECT_EQ(storage.got[0].colour, "red") << "copied from the template";
    EXPECT_EQ(storage.got[1].colour, "red");
    EXPECT_EQ(templ.size, "unset") << "the template itself is never filled";
}

// Damage is caught at two points: by length before anything is unpacked, and by the gzip stream
// itself. The smallest gzip stream takes 20 bytes, and with the two scramble bytes in front a file
// needs 22, so 21 zero bytes are still "too short" while 64 bytes of noise get as far as
// inflating.
TEST_F(GTXTStorageTest, DamagedTablesAreRefusedWithoutCompletion) {
    const Bytes good = PackTable("id\tval\na\tA\n", 0x05, 0x85);
    Bytes wrongKey = good;
    wrongKey[0] ^= 0x80;  // head unscrambled with the wrong sign: the gzip magic breaks
    Bytes wrongTailKey = good;
    wrongTailKey[1] ^= 0x01;  // the length in the trailer no longer matches
    // The gzip trailer is eight bytes long, so losing three leaves it incomplete; a stream whose
    // text is whole but whose trailer is not must be refused too.
    Bytes cut(good.begin(), good.end() - 3);
    Bytes noise(64, 0x5A);
    const struct {
        const char* what;
        Bytes file;
        const char* log;
    } cases[] = {
        {"empty file", Bytes{}, "0 bytes, too short"},
        {"scramble bytes only", Bytes{0x05, 0x85}, "2 bytes, too short"},
        {"one byte short of a stream", Bytes(21, 0), "21 bytes, too short"},
        {"wrong head key", wrongKey, "its stream does not inflate"},
        {"wrong tail key", wrongTailKey, "its stream does not inflate"},
        {"cut short", cut, "its stream does not inflate"},
        {"noise", noise, "its stream does not inflate"},
    };
    for (const auto& c : cases) {
        eng::Log::Clear();
        RecordingStorage storage;
        EXPECT_FALSE(ReadLoc(c.file, storage)) << c.what;
        EXPECT_EQ(storage.completions, 0) << c.what;
        // The message is built as "Text table", a name, then "refused". A table read from memory
        // has "text table" in the name's place, hence the doubled words; one read from a file
        // shows its path there.
        EXPECT_TRUE(eng::Log::Contains(std::string("Text table text table refused: ") + c.log)) << c.what;
    }
}

TEST_F(GTXTStorageTest, BytesThatAreNotUtf8AreReplaced) {
    RecordingStorage storage;
    ASSERT_TRUE(ReadLoc(PackTable("id\tval\na\tok\xFF\xC3\n"), storage));
    // 0xFF can never occur in UTF-8, and 0xC3 opens a pair that the line feed cuts off. Each
    // becomes its own U+FFFD, three bytes long, and the line feed still ends the row, so the table
    // is read rather than refused.
    EXPECT_EQ(storage.rows, (Rows{{"a", "ok\xEF\xBF\xBD\xEF\xBF\xBD"}}));
    EXPECT_TRUE(eng::Log::Contains("2 bytes are not UTF-8, replaced"));
}

TEST_F(GTXTStorageTest, ReadsFromAFilePath) {
    ScratchDir dir;
    const auto file = dir.path() / "loc_test.xtxt";
    WriteFile(file, PackTable("id\tval\nhello\tHallo\n"));
    RecordingStorage storage;
    EXPECT_TRUE(TXTFactory::Load(file.string(), storage, TXTloc{}));
    EXPECT_EQ(storage.rows, (Rows{{"hello", "Hallo"}}));

    // A second storage, since the first already counts one completion and could not show that the
    // failed load made none.
    RecordingStorage missing;
    const auto absent = (dir.path() / "absent.xtxt").string();
    EXPECT_FALSE(TXTFactory::Load(absent, missing, TXTloc{}));
    EXPECT_EQ(missing.completions, 0);
    EXPECT_TRUE(eng::Log::Contains("Text table " + absent + " refused: the file cannot be opened"));
}

TEST_F(GTXTStorageTest, ResourcesLoadAppendsTheExtension) {
    ScratchDir dir;
    WriteFile(dir.path() / "loc" / "loc_en.xtxt", PackTable("id\tval\nhello\tHello\n"));
    // The search path is global to the process. It is put back before the results are compared,
    // and nothing in between uses ASSERT, which would leave the test early with the path still
    // pointing into the scratch folder.
    const auto saved = eng::Resources::SearchPath();
    eng::Resources::SetSearchPath({dir.path().string()});
    RecordingStorage storage;
    EXPECT_TRUE(TXTFactory::ResourcesLoad("loc/loc_en", storage, TXTloc{}));
    RecordingStorage absent;
    EXPECT_FALSE(TXTFactory::ResourcesLoad("loc/loc_xx", absent, TXTloc{}));
    eng::Resources::SetSearchPath(saved);
    EXPECT_EQ(storage.rows, (Rows{{"hello", "Hello"}}));
    EXPECT_EQ(absent.completions, 0);
    EXPECT_TRUE(eng::Log::Contains("resource not found: loc/loc_xx.xtxt"));
}

TEST_F(GTXTStorageTest, ATableWithMoreLinesOrCellsThanItsTextHoldsIsRefusedWhole) {
    // A 16 KB file of 16 MiB of line feeds took 527 MB as one string a line.
    const auto found = ReadFile(TW_SOURCE_DIR "/fuzz/corpus/text_table/table_16MiB_newlines.txt.tbl");
    // Pins the corpus file, because the counts in the expected message belong to exactly this one.
    ASSERT_EQ(found.size(), 16339u);
    RecordingStorage storage;
    EXPECT_FALSE(ReadLoc(found, storage));
    EXPECT_EQ(storage.completions, 0);
    EXPECT_TRUE(eng::Log::Contains("refused: 16777210 lines and 16777211 cells in 16777215 bytes, more than its "
                                   "text can hold in sensible rows"));

    // At the edge: 1000 rows of the smallest sensible size ("a\tb\n", the first the header)
    // hold 1000 lines, and the spare 16 more; each blank line is a byte of text as well,
    // so 20 blank lines fit and 21 do not.
    std::string rows;
    for (int i = 0; i < 1000; ++i) rows += "a\tb\n";
    const std::string blank(20, '\n');
    const struct {
        const char* what;
        std::string text;
        bool read;
    } cases[] = {
        {"smallest rows and 20 blank lines", rows + blank, true},
        {"one line more", rows + blank + "\n", false},
        {"cells of two bytes", "id\tval\n" + std::string(100, 'a') + "\t" + [] {
             std::string s;
             for (int i = 0; i < 1000; ++i) s += "a\t";
             return s;
         }(), true},
        {"cells of one byte", "id\tval\nx\t" + std::string(1000, '\t'), false},
        {"only tabs", std::string(4096, '\t'), false},
    };
    for (const auto& c : cases) {
        eng::Log::Clear();
        RecordingStorage s;
        EXPECT_EQ(ReadLoc(PackTable(c.text), s), c.read) << c.what;
        EXPECT_EQ(s.completions, c.read ? 1 : 0) << c.what;
        // Ties each refusal to this limit; a table turned down for another reason would fail here.
        EXPECT_EQ(eng::Log::Contains("more than its text can hold in sensible rows"), !c.read) << c.what;
    }
}

TEST_F(GTXTStorageTest, ARefusedLineIsLoggedCutShort) {
    // 202 bytes in all, the first two forming a single letter, so a cut counted in bytes and one
    // counted in characters would end at different places.
    const std::string longLine = "\xC3\xA9" + std::string(200, 'x');
    RecordingStorage storage;
    ASSERT_TRUE(ReadLoc(PackTable("id\tval\n" + longLine + "\n"), storage));
    const std::string logged = "line 2 refused (1 cells): " + longLine.substr(0, 120) + "\xE2\x80\xA6";
    ASSERT_EQ(eng::Log::Lines().size(), 1u);
    EXPECT_NE(eng::Log::Lines()[0].find(logged), std::string::npos) << eng::Log::Lines()[0];
    // Byte 121 must be absent: the cut falls after 120 bytes, here the accented letter and 118
    // x's, and the ellipsis follows.
    EXPECT_FALSE(eng::Log::Contains(longLine.substr(0, 121)));
}
