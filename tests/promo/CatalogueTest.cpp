// The catalogue parser and the cache file names, on well-formed and hostile input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "promo/CacheFileName.h"
#include "promo/CacheFolder.h"
#include "promo/MoreGameCatalogue.h"
#include "support/TestEngine.h"

namespace {

// Builds an entry with all required keys. The extra text goes in just before the closing brace, so
// it must bring its own leading comma.
std::string Entry(const std::string& id, const std::string& extra = "") {
    return R"({"id":")" + id + R"(","status":"1","title_zh":"游戏","title_en":"Game )" + id +
           R"(","desc_zh":"说明","desc_en":"About","apple_id":"123","icon":"http://h/icons/)" + id + R"(.png")" +
           extra + "}";
}

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        // The log is shared by all tests, and some check that a message is absent, so each starts
        // with an empty one.
        eng::Log::Clear();
    }
};

TEST_F(CatalogueTest, EntriesInFileOrderWithAllTheirKeys) {
    // "b" stands before "a" so that a parser which sorted by id would fail.
    auto games = MoreGameCatalogue::Parse("[" + Entry("b") + "," + Entry("a", R"(,"extra":"kept")") + "]");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].at("id"), "b");
    EXPECT_EQ(games[1].at("id"), "a");
    EXPECT_EQ(games[0].at("title_zh"), "游戏");
    EXPECT_EQ(games[1].at("extra"), "kept");
    for (const std::string& key : MoreGameCatalogue::Keys()) EXPECT_TRUE(games[0].count(key)) << key;
    EXPECT_TRUE(MoreGameCatalogue::Parse("[]").empty());
    EXPECT_FALSE(eng::Log::Contains("more games:")) << "nothing to complain about";
}

TEST_F(CatalogueTest, DocumentsThatAreNotArraysGiveNoGames) {
    // The unclosed array holds one complete entry, yet the whole document is refused. "null" and
    // "42" are valid JSON but not arrays. The last case passes its length, 5, to keep the zero
    // byte inside the text.
    const std::string cases[] = {
        "", "\x89PNG\r\n\x1a\n\0\0garbage", "{\"id\":\"x\"}", "\"text\"", "42", "[" + Entry("a"), "null",
        std::string("\xff\xfe[\0]", 5),
    };
    for (const std::string& text : cases) {
        // Cleared in every round, so the message must come from this document and not from an
        // earlier one.
        eng::Log::Clear();
        EXPECT_TRUE(MoreGameCatalogue::Parse(text).empty()) << text;
        EXPECT_TRUE(eng::Log::Contains("more games: the catalogue is not a JSON array of objects")) << text;
    }
}

TEST_F(CatalogueTest, MalformedEntriesAreSkippedOneByOneWithALine) {
    std::string missing = Entry("m");
    // Cuts the key out together with its comma, so the entry stays valid JSON. The searched text
    // must match Entry exactly: if it is not found, replace throws.
    missing.replace(missing.find(R"("apple_id":"123",)"), std::string(R"("apple_id":"123",)").size(), "");
    std::string number = Entry("n");
    number.replace(number.find(R"("status":"1")"), std::string(R"("status":"1")").size(), R"("status":1)");
    // Log numbers count from 0 over every element, skipped ones included: ok1 is 0, the 7 is 1,
    // the empty array 2, and so on up to null at 6 and ok2 at 7.
    const std::string doc = "[" + Entry("ok1") + ",7,[]," + missing + "," + number + "," +
                            Entry("z", R"(,"nested":{"a":"b"})") + ",null," + Entry("ok2") + "]";
    auto games = MoreGameCatalogue::Parse(doc);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].at("id"), "ok1");
    EXPECT_EQ(games[1].at("id"), "ok2");
    const char* lines[] = {
        "more games: entry 1 skipped: not an object", "more games: entry 2 skipped: not an object",
        "more games: entry 3 skipped: lacks \"apple_id\"", "more games: entry 4 skipped: \"status\" is not a text",
        "more games: entry 5 skipped: \"nested\" is not a text", "more games: entry 6 skipped: not an object",
    };
    for (const char* line : lines) EXPECT_TRUE(eng::Log::Contains(line)) << line;
}

TEST_F(CatalogueTest, AKeyShownInTheLogIsPrintableAndShort) {
    // In the raw string \n is a JSON escape, so the parsed key holds a real line feed, which the
    // log shows as "?". The wrong value type must be reported even though the entry lacks the
    // required keys too.
    auto games = MoreGameCatalogue::Parse(R"([{"bad\nLoad MoreGame Done!":1}])");
    EXPECT_TRUE(games.empty());
    EXPECT_TRUE(eng::Log::Contains("\"bad?Load MoreGame Done!\" is not a text"));
    for (const auto& line : eng::Log::Lines()) EXPECT_EQ(line.find('\n'), std::string::npos);
}

// The query and fragment are cut off before the name is judged. Exactly 100 characters pass and
// 101 do not. A percent sign is refused rather than decoded, so "%2e%2e" never turns into "..". A
// bare host gives no name, but a text without any slash counts as a segment.
TEST(CacheFileNameTest, OnlyAPlainLastSegmentNamesACacheFile) {
    const std::string hundred(100, 'a');
    struct Case {
        std::string url;
        std::optional<std::string> name;
    } cases[] = {
        {"http://h/moregame/icons/fox.png", "fox.png"},
        {"https://h:8080/a/b/Fox_2-v1.PNG", "Fox_2-v1.PNG"},
        {"http://h/icons/fox.png?v=2#top", "fox.png"},
        {"http://h/icons/" + hundred, hundred},
        {"http://h/icons/" + hundred + "a", std::nullopt},      // a long name
        {"http://h/icons/..", std::nullopt},
        {"http://h/icons/.", std::nullopt},
        {"http://h/icons/.hidden", std::nullopt},
        {"http://h/icons/", std::nullopt},                      // an empty segment
        {"http://h", std::nullopt},
        {"", std::nullopt},
        {"http://h/icons/..%2F..%2Fprefs.json", std::nullopt},  // a slash, encoded
        {"http://h/icons/a%2Fb.png", std::nullopt},
        {"http://h/icons/a\\b.png", std::nullopt},
        {"http://h/icons/a b.png", std::nullopt},
        {"http://h/icons/%2e%2e", std::nullopt},
        {"http://h/icons/\xc3\xa4.png", std::nullopt},
        {std::string("http://h/icons/a\0b", 18), std::nullopt},
        {"fox.png", "fox.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(CacheFileName::FromUrl(c.url), c.name) << c.url;
}

TEST(CacheFolderTest, WritesOnlyPlainNamesAndReplacesWholeFiles) {
    eng::Log::SetEcho(false);
    testing_support::TempFolder dir;
    // The closing slash matters: Read gets the folder and the name simply joined together.
    const std::string folder = dir.path() + "/cache/";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(CacheFolder::Write(folder, "a.png", "first"));
    EXPECT_TRUE(CacheFolder::Write(folder, "a.png", "second"));
    EXPECT_EQ(CacheFolder::Read(folder + "a.png"), "second");
    // A refused name must return false and leave nothing on disk, which the file count below
    // checks.
    for (const char* bad : {"..", "../x", "", "a/b", ".part"}) EXPECT_FALSE(CacheFolder::Write(folder, bad, "x")) << bad;
    // Only the one file, and nothing beside the cache folder.
    size_t files = 0;
    // Starts one level above the cache folder, so a file written through "../x" would be counted
    // as well, as would a leftover temporary file.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
    // A missing file gives no value at all, which keeps it distinct from an empty file.
    EXPECT_FALSE(CacheFolder::Read(folder + "missing").has_value());
    // Spaces and hashes are encoded, since a bare "#" would start a fragment, while slashes stay.
    // A drive path gets an extra leading slash and keeps its colon.
    EXPECT_EQ(CacheFolder::FileUrl("/tmp/a b/#c.json"), "file:///tmp/a%20b/%23c.json");
    EXPECT_EQ(CacheFolder::FileUrl("C:/x/y.json"), "file:///C:/x/y.json");
}

}  // namespace
