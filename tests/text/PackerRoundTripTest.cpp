// Tests of the table packer: a source packed at build time reads back row for row.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "TextTestSupport.h"
#include "text/GTXTStorageLoc.h"

#ifndef TW_XTXTPACK
#error "tools/xtxt.cmake gives the text tests the packer's path"
#endif

using namespace texttest;
namespace fs = std::filesystem;

namespace {

// Runs the packer as a separate program and reads its output with the game's own reader, so both
// ends of the table format are tested against each other. The packer is judged by its exit status
// and by the file it leaves, while the rows are compared with a simple cutter written here. Most
// tests pack into a scratch folder; the last one opens the tables made by the build and asks for
// the texts the game needs.
const fs::path kSample = fs::path(TW_SOURCE_DIR) / "tests" / "text" / "data" / "loc_sample.tsv";

// Runs the packer; its exit status.
int Pack(const fs::path& source, const fs::path& table) {
    // The quotes keep a path with blanks in one piece. Error output is dropped because some tests
    // expect the packer to fail.
    const std::string command = std::string("'") + TW_XTXTPACK + "' '" + source.string() + "' '" + table.string() +
                                "' 2>/dev/null";
    const int status = std::system(command.c_str());
    // system() returns a wait status and not the exit code, which can be taken out only after a
    // normal exit. A packer ended by a signal gives -1, which no test mistakes for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The rows of a source, cut by hand: every line after the first, cells 0 and 1.
Rows SourceRows(const std::string& text) {
    Rows rows;
    // Skips the header, so the source must have a first line that ends in a line feed.
    size_t start = text.find('\n') + 1;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // On a last line without a line feed, end is npos and substr() stops at the end of the
        // text.
        std::string line = text.substr(start, end - start);
        size_t tab = line.find('\t');
        size_t tab2 = line.find('\t', tab + 1);
        // Cell 1 runs to the second tab, or to the end of the line if there is none. For "a", tab,
        // "A", tab, "note" the tabs are at 1 and 3, so the length is 3 - 1 - 1 = 1 and the cell is
        // "A".
        rows.emplace_back(line.substr(0, tab), line.substr(tab + 1, tab2 == std::string::npos ? tab2 : tab2 - tab - 1));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return rows;
}

class PackerRoundTripTest : public QuietLogTest {};

}  // namespace

TEST_F(PackerRoundTripTest, PackedSampleReadsBackRowForRow) {
    ScratchDir dir;
    const fs::path table = dir.path() / "loc" / "loc_en.xtxt";
    ASSERT_EQ(Pack(kSample, table), 0);
    const Bytes source = ReadFile(kSample);
    RecordingStorage storage;
    ASSERT_TRUE(g::txt::TXTFactory::Load(table.string(), storage, g::txt::TXTloc{}));
    // Cut from the source without the reader, so a mistake in the reader's splitting cannot appear
    // on both sides of the comparison.
    const Rows expected = SourceRows(std::string(source.begin(), source.end()));
    // A fixed count keeps the comparison from passing on two empty lists, and has to change when
    // the sample gains or loses a row.
    ASSERT_EQ(expected.size(), 9u);
    EXPECT_EQ(storage.rows, expected);
    EXPECT_FALSE(eng::Log::Contains("refused"));

    // The texts the game asks for come out as the store gives them.
    g::txt::GTXTStorageLoc store;
    ASSERT_TRUE(g::txt::TXTFactory::Load(table.string(), store, g::txt::TXTloc{}));
    // The inner lookup supplies argument 1, so this covers two lookups and the formatting in one
    // result.
    EXPECT_EQ(store.Get("share_desc", {"1500", store.Get("title", {})}), "Tarnwhistle: 1500 gold");
    EXPECT_EQ(store.Get("upl_fail", {}), "First line\nsecond line");
    EXPECT_EQ(store.Get("upl_comp", {}), "Done {100%}");
}

TEST_F(PackerRoundTripTest, SameSourceSameBytes) {
    ScratchDir dir;
    // A gzip header has fields for a time and a file name. Either would make two runs differ, so
    // the packer must leave out whatever changes from run to run.
    ASSERT_EQ(Pack(kSample, dir.path() / "a.xtxt"), 0);
    ASSERT_EQ(Pack(kSample, dir.path() / "b.xtxt"), 0);
    const Bytes a = ReadFile(dir.path() / "a.xtxt");
    // Two empty files would also be equal, so one is checked for content first.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, ReadFile(dir.path() / "b.xtxt"));
}

TEST_F(PackerRoundTripTest, WindowsLineEndsAndBlankLinesAreTidied) {
    ScratchDir dir;
    // Holds a UTF-8 byte order mark, CR LF line ends, a blank line and a last row without a line
    // feed. The reader itself keeps carriage returns and refuses blank lines, so the packer has to
    // remove both.
    WriteFile(dir.path() / "crlf.tsv", ToBytes("\xEF\xBB\xBFid\tval\r\na\tA\r\n\r\nb\tB"));
    ASSERT_EQ(Pack(dir.path() / "crlf.tsv", dir.path() / "crlf.xtxt"), 0);
    RecordingStorage storage;
    ASSERT_TRUE(g::txt::TXTFactory::Load((dir.path() / "crlf.xtxt").string(), storage, g::txt::TXTloc{}));
    EXPECT_EQ(storage.rows, (Rows{{"a", "A"}, {"b", "B"}}));
    // A blank line left in the table would be logged by the reader as refused.
    EXPECT_FALSE(eng::Log::Contains("refused"));
}

TEST_F(PackerRoundTripTest, MalformedSourcesFailWithoutWritingATable) {
    ScratchDir dir;
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"row without a text", "id\tval\na\tA\nlonely\n"},
        {"not UTF-8", "id\tval\na\t\xFF\n"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        WriteFile(dir.path() / "bad.tsv", ToBytes(c.text));
        const fs::path table = dir.path() / "bad.xtxt";
        EXPECT_NE(Pack(dir.path() / "bad.tsv", table), 0) << c.what;
        // A failed run must leave no file. All cases use the same table path, so one left by an
        // earlier case would show here too.
        EXPECT_FALSE(fs::exists(table)) << c.what;
    }
    // A source that does not exist must also give a failing status.
    EXPECT_NE(Pack(dir.path() / "absent.tsv", dir.path() / "absent.xtxt"), 0);
}

// Every table that ships: packed by the build, readable, with the texts the game asks
// for by name, each formatting cleanly with the arguments its callers pass.
TEST_F(PackerRoundTripTest, EveryShippedTableIsComplete) {
    const fs::path sources = fs::path(TW_SOURCE_ASSETS) / "loc_src";
    std::set<std::string> codes;
    if (fs::is_directory(sources))
        for (const auto& entry : fs::directory_iterator(sources)) {
            const std::string name = entry.path().filename().string();
            // The prefix and the suffix take four characters each, hence the 8. For
            // "loc_zh_tw.tsv", 13 characters long, the code is the 5 characters from position 4:
            // "zh_tw".
            if (name.starts_with("loc_") && name.ends_with(".tsv")) codes.insert(name.substr(4, name.size() - 8));
        }
    // Without sources there is nothing to compare, so the test reports a skip and not a pass.
    if (codes.empty()) GTEST_SKIP() << "no text-table sources in " << sources;

    using L = g::txt::GTXTStorageLoc::ELanguage;
    // Each code of the enum needs a source. Tables for further codes may exist, and the loop below
    // checks them in the same way.
    for (L code : {L::en, L::zh, L::zh_tw, L::jp, L::ko, L::fr, L::ru, L::de, L::ar})
        EXPECT_TRUE(codes.contains(g::txt::GTXTStorageLoc::LanguageCode(code)))
            << "no table source for " << g::txt::GTXTStorageLoc::LanguageCode(code);

    // The number beside each id is how many arguments the lookup below passes for it.
    const std::pair<const char*, size_t> named[] = {
        {"title", 0},        {"share_desc", 2},   {"loading", 0},      {"con_failed", 0},   {"upl_ing", 0},
        {"upl_fail", 0},     {"upl_comp", 0},     {"notify_day_1", 0}, {"notify_day_2", 0}, {"notify_day_3", 0},
        {"notify_day_4", 0}, {"notify_rt_1", 0},  {"notify_rt_2", 0},  {"notify_rt_3", 0},  {"notify_rt_4", 0},
    };
    for (const std::string& code : codes) {
        // Adds the table's name to a failure message, since the checks below are the same for each
        // table.
        SCOPED_TRACE("loc_" + code);
        eng::Log::Clear();
        const fs::path table = fs::path(TW_BUILD_ASSETS) / "loc" / ("loc_" + code + ".xtxt");
        g::txt::GTXTStorageLoc store;
        // Stops the whole test at the first table that cannot be read, as the lookups would then
        // fail for each id.
        ASSERT_TRUE(g::txt::TXTFactory::Load(table.string(), store, g::txt::TXTloc{}));
        EXPECT_FALSE(eng::Log::Contains("refused"));
        EXPECT_FALSE(eng::Log::Contains("Found DUPLICATE id"));
        for (const auto& [id, argc] : named) {
            // Passes as many copies of "9" as the id takes. An empty list still formats the text,
            // so a stray brace shows up for ids without arguments as well.
            const std::string text = store.Get(id, std::vector<std::string>(argc, "9"));
            // A missing id is answered with the id itself, so a text equal to its id means that
            // the table lacks it.
            EXPECT_NE(text, id) << id << " missing";
        }
        EXPECT_FALSE(eng::Log::Contains("Not found loc string"));
        // Catches a translation that uses an index its callers do not fill, such as {2} in
        // share_desc, which gets two arguments.
        EXPECT_FALSE(eng::Log::Contains("Bad placeholder"));
    }
}
