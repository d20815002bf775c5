// The boards' web pages and JSON through the real server on 127.0.0.1: rows against the
// protocol's table, names as text, the empty board, the header lines.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "BoardPageRows.h"
#include "BoardServer.h"

namespace {

using board_test::PageRow;

constexpr std::int64_t kDayMs = 86400000;
// 2026-03-04 05:06:07 UTC
constexpr std::int64_t kMarch4 = 1772600767000;

using board_test::NowMs;

class BoardPageTest : public board_test::BoardServerTest {};

TEST_F(BoardPageTest, EachPeriodsPageShowsTheProtocolsTableTop100) {
    const std::int64_t now = NowMs();
    // Earlier today, even just after midnight.
    auto earlierToday = [&](std::int64_t ago) { return std::max(now - ago, server::DayOf(now) * kDayMs); };
    // By age, Old belongs to the all-time board alone, Week and Yday also to the last 30 days, and
    // the other four to today as well. Yday is stamped one minute before midnight, the closest a
    // row comes to today without being in it.
    std::vector<server::BoardEntry> rows = {
        {"Old", "d1", 9000000, now - 45 * kDayMs},  {"Week", "d2", 1234567, now - 7 * kDayMs},
        {"Yday", "d3", 1000, server::DayOf(now) * kDayMs - 60000}, {"Zoë", "d4", 999, earlierToday(60000)},
        {"Аня", "d5", 2147483647, earlierToday(120000)},    {"Tie A", "d6", 500, earlierToday(50000)},
        {"Tie B", "d7", 500, earlierToday(40000)},
    };
    // Enough old players that the all-time board runs past its 100 lines.
    for (int i = 0; i < 104; ++i) rows.push_back({"P" + std::to_string(i), "p" + std::to_string(i), 10 + i, now - 60 * kDayMs});
    // The prepared rows are stored before the server starts; the upload below then goes through
    // the running server and joins them on all three boards.
    Put(rows);
    Start();
    ASSERT_EQ(Upload("Now & then", 12345, "d8"), "true01");

    for (const char* period : {"today", "last30days", "alltime"}) {
        auto page = Get(std::string("/board/") + period);
        ASSERT_TRUE(page) << period;
        EXPECT_EQ(page->status, 200) << period;
        EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8") << period;
        const auto shown = board_test::Rows(page->body);
        // The expected rows are rebuilt from the protocol's own table, so rank, order among equal
        // scores and number format are all compared at once. Equality of two rows leaves
        // nameIsolated out, which is why the next loop checks it.
        EXPECT_EQ(shown, board_test::Expected(Table(period))) << period;
        for (const auto& r : shown) EXPECT_TRUE(r.nameIsolated) << period << " " << r.name;
        // This period's tab is the marked one, and only it.
        EXPECT_NE(page->body.find(std::string("<a href=\"/board/") + period + "\" aria-current=\"page\">"),
                  std::string::npos) << period;
        // The first and the last match lie at the same place only if there is a single one; the
        // check above has ruled out that there is none.
        EXPECT_EQ(page->body.find("aria-current=\""), page->body.rfind("aria-current=\"")) << period;
    }
    const auto today = board_test::Rows(Get("/board/today")->body);
    // Four prepared rows and the upload. With 12345 the upload falls between 2147483647 and 999,
    // so it is second.
    ASSERT_EQ(today.size(), 5u);
    EXPECT_EQ(today[0], (PageRow{"1", "Аня", "2 147 483 647"}));
    EXPECT_EQ(today[1], (PageRow{"2", "Now & then", "12 345"}));
    // Today's five with Week and Yday.
    EXPECT_EQ(board_test::Rows(Get("/board/last30days")->body).size(), 7u);
    const auto all = board_test::Rows(Get("/board/alltime")->body);
    // Seven named rows, the upload and 104 old players make 112, of which the page keeps 100.
    ASSERT_EQ(all.size(), 100u);
    EXPECT_EQ(all[99].rank, "100");
    EXPECT_EQ(Get("/")->body, Get("/board/today")->body);
}

TEST_F(BoardPageTest, NamesAreTextNeverMarkup) {
    const std::vector<std::string> names = {
        "<script>document.title='owned'</script>", "&amp;", "\"double\" 'single'", "</td></tr><tr><td>9",
        "<img src=x onerror=alert(1)>", "a<b>c</b>", "\"><svg onload=alert(1)>",
    };
    // Scores fall by one from 1000, so the all-time board lists the names in the order of the
    // vector and shown[i] can be held against names[i]. The upload's score of 5 puts it last. The
    // stamps are fixed dates, so only the all-time board is sure to hold these rows on any day.
    std::vector<server::BoardEntry> rows;
    for (std::size_t i = 0; i < names.size(); ++i)
        rows.push_back({names[i], "h" + std::to_string(i), 1000 - std::int64_t(i), kMarch4 + std::int64_t(i) * 1000});
    Put(rows);
    Start();
    // And one through the game's own upload, within its 15 letters.
    ASSERT_EQ(Upload("<i>x</i>&amp;\"'", 5, "h9"), "true01");

    auto page = Get("/board/alltime");
    ASSERT_TRUE(page);
    const auto shown = board_test::Rows(page->body);
    // The name that closes its cell and row would add a row here if it were written as markup.
    ASSERT_EQ(shown.size(), names.size() + 1);
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(shown[i].name, names[i]);
    EXPECT_EQ(shown.back().name, "<i>x</i>&amp;\"'");
    // Each of these is a piece of some name as it was typed, so finding one means that a bracket,
    // quote or ampersand went out unescaped.
    for (const char* markup : {"<script", "<img", "<svg", "<b>", "<i>", "<td>9", "&amp;\"", "'owned'"})
        EXPECT_EQ(page->body.find(markup), std::string::npos) << markup;
    EXPECT_NE(page->body.find("&lt;script&gt;document.title=&#39;owned&#39;&lt;/script&gt;"), std::string::npos);
    // A name that already looks like a character reference has its ampersand escaped again, so the
    // reader sees the five characters typed and not a lone ampersand.
    EXPECT_NE(page->body.find("&amp;amp;"), std::string::npos);
    EXPECT_NE(page->body.find("&quot;double&quot; &#39;single&#39;"), std::string::npos);

    // JSON has its own escaping: after parsing, the names must equal the stored ones, with no HTML
    // references left in them.
    const auto doc = nlohmann::json::parse(Get("/board/alltime.json")->body);
    ASSERT_EQ(doc["rows"].size(), names.size() + 1);
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(doc["rows"][i]["name"], names[i]);
}

TEST_F(BoardPageTest, AnEmptyBoard) {
    Start();
    for (const char* target : {"/", "/board/today", "/board/last30days", "/board/alltime"}) {
        auto page = Get(target);
        ASSERT_TRUE(page) << target;
        EXPECT_EQ(page->status, 200) << target;
        EXPECT_TRUE(board_test::Rows(page->body).empty()) << target;
        // Rows() is empty both for a table without rows and for no table at all, so the absence of
        // the table is checked separately.
        EXPECT_EQ(page->body.find("<table"), std::string::npos) << target;
        EXPECT_NE(page->body.find("No scores yet."), std::string::npos) << target;
        EXPECT_EQ(page->body.find("Last change"), std::string::npos) << target;
        EXPECT_NE(page->body.find("<h1>Tarnwhistle</h1>"), std::string::npos) << target;
    }
    const auto doc = nlohmann::json::parse(Get("/board/alltime.json")->body);
    // Both sides are parsed first, so spacing and key order do not matter, but "updated" has to be
    // present and null.
    EXPECT_EQ(doc, nlohmann::json::parse(R"({"game":"Tarnwhistle","period":"alltime","updated":null,"rows":[]})"));
}

TEST_F(BoardPageTest, TheJsonFormAndTheTimeOfTheLastChange) {
    const std::int64_t now = NowMs();
    // Only Recent is stamped now; the others have fixed dates. By score the all-time order is
    // Early, Late, the invalid name, Recent, which is why the invalid name is looked up at index 2
    // below.
    Put({{"Early", "j1", 700, kMarch4 - 3600000},
         {"Late", "j2", 300, kMarch4},
         {"Invalid \xff name", "j3", 100, kMarch4 - 7200000},
         {"Recent", "j4", 50, now}});
    Start();
    for (const char* period : {"today", "last30days", "alltime"}) {
        auto r = Get(std::string("/board/") + period + ".json");
        ASSERT_TRUE(r) << period;
        EXPECT_EQ(r->status, 200) << period;
        EXPECT_EQ(r->get_header_value("Content-Type"), "application/json") << period;
        const auto doc = nlohmann::json::parse(r->body);
        EXPECT_EQ(doc["game"], "Tarnwhistle");
        EXPECT_EQ(doc["period"], period);
        // The limit of 1000 lies far above a board's 100 lines, so parsing cuts nothing off.
        const auto table = ScoreProtocol::ParseTable(Table(period), 1000);
        ASSERT_EQ(doc["rows"].size(), table.size()) << period;
        for (std::size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(doc["rows"][i]["rank"], i + 1) << period;
            // The table holds scores as text and the JSON must hold numbers; a score sent as a
            // quoted string would not compare equal.
            EXPECT_EQ(doc["rows"][i]["score"], std::stoll(table[i].score)) << period;
            EXPECT_EQ(doc["rows"][i].size(), 3u) << "rank, name and score only, never the device";
        }
    }
    const auto all = nlohmann::json::parse(Get("/board/alltime.json")->body);
    EXPECT_EQ(all["rows"][0]["name"], "Early");
    // A byte that is not UTF-8 stands as U+FFFD instead of failing the reply.
    EXPECT_EQ(all["rows"][2]["name"], "Invalid \xef\xbf\xbd name");
    const auto today = nlohmann::json::parse(Get("/board/today.json")->body);
    EXPECT_EQ(today["rows"].size(), 1u);
}

TEST_F(BoardPageTest, TheTimeOfTheLastChangeIsTheLatestRowsTime) {
    // The newest row is in the middle both as stored and by score, so taking the time of the top,
    // first or last row would give a wrong answer.
    Put({{"Early", "j1", 700, kMarch4 - 3600000}, {"Late", "j2", 300, kMarch4}, {"Earlier", "j3", 200, kMarch4 - 9000}});
    Start();
    EXPECT_EQ(nlohmann::json::parse(Get("/board/alltime.json")->body)["updated"], "2026-03-04T05:06:07Z");
    // The datetime attribute keeps the seconds, while the text for the reader stops at the minute.
    EXPECT_NE(Get("/board/alltime")->body.find(
                  "Last change: <time datetime=\"2026-03-04T05:06:07Z\">4 March 2026, 05:06 UTC</time>"),
              std::string::npos);
}

TEST_F(BoardPageTest, APageAndItsJsonFollowTheBoardAtOnceAfterAnUpload) {
    Start();
    // Fetches a period as page and as JSON, expects the same names in the same order from both,
    // and returns the page's. It uses EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    auto names = [&](const std::string& period) {
        std::vector<std::string> out;
        for (const auto& r : board_test::Rows(Get("/board/" + period)->body)) out.push_back(r.name);
        std::vector<std::string> json;
        const auto doc = nlohmann::json::parse(Get("/board/" + period + ".json")->body);
        for (const auto& r : doc["rows"]) json.push_back(r["name"]);
        EXPECT_EQ(out, json) << period;
        return out;
    };
    EXPECT_TRUE(names("today").empty());
    ASSERT_EQ(Upload("Ann", 10, "f1"), "true01");
    // Nothing waits between the upload's answer and this read, so a board already read while empty
    // must show the new row at once.
    EXPECT_EQ(names("today"), std::vector<std::string>{"Ann"});
    ASSERT_EQ(Upload("Bob", 20, "f2"), "true01");
    EXPECT_EQ(names("today"), (std::vector<std::string>{"Bob", "Ann"}));
    EXPECT_EQ(names("alltime"), (std::vector<std::string>{"Bob", "Ann"}));
    // A row another server wrote shows once the board is read again, a second on.
    Put({{"Cy", "f3", 30, NowMs()}});
    std::vector<std::string> seen;
    // Polls until the third name shows, at most 50 times with 100 ms between, so about five
    // seconds; the sleep sits in the loop's step and follows each read.
    for (int i = 0; i < 50 && seen.size() < 3; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(100)))
        seen = names("today");
    EXPECT_EQ(seen, (std::vector<std::string>{"Cy", "Bob", "Ann"}));
}

// A SHA-256 digest has 32 bytes, so the base64 text takes 4 * ((32 + 2) / 3) = 44 characters.
// EVP_EncodeBlock also writes a closing NUL, hence the extra byte, and returns the length without
// it, to which the string is then cut.
std::string Sha256Base64(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    out.resize(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), digest, static_cast<int>(size)));
    return out;
}

TEST_F(BoardPageTest, AStrictPolicyAndASecondsCaching) {
    Start();
    auto page = Get("/board/alltime");
    ASSERT_TRUE(page);
    const std::string policy = page->get_header_value("Content-Security-Policy");
    // rfind from position 0 matches only at the very start, so this tests a prefix.
    EXPECT_EQ(policy.rfind("default-src 'none';", 0), 0u) << policy;
    EXPECT_EQ(policy.find("unsafe"), std::string::npos) << policy;
    EXPECT_EQ(policy.find("script-src"), std::string::npos) << "no script is ever allowed: " << policy;
    // The one style sheet is allowed by its hash.
    const auto open = page->body.find("<style>") + 7;
    // A browser hashes exactly what stands between the tags, so the text is cut out with its
    // whitespace untouched; one differing byte would give another hash.
    const std::string style = page->body.substr(open, page->body.find("</style>") - open);
    EXPECT_NE(policy.find("style-src 'sha256-" + Sha256Base64(style) + "'"), std::string::npos) << policy;
    // The page must bring everything with it; "//fonts" also catches an address without a scheme.
    for (const char* outside : {"http://", "https://", "//fonts", "@import", "url("})
        EXPECT_EQ(page->body.find(outside), std::string::npos) << outside;
    EXPECT_EQ(page->get_header_value("Cache-Control"), "public, max-age=1");
    EXPECT_EQ(page->get_header_value("X-Content-Type-Options"), "nosniff");
    auto json = Get("/board/today.json");
    EXPECT_EQ(json->get_header_value("Cache-Control"), "public, max-age=1");
    EXPECT_EQ(json->get_header_value("Content-Security-Policy").rfind("default-src 'none'", 0), 0u);
    // Near misses of the real paths: no period, unknown periods, another ending, an ending without
    // a period, a deeper path and capitals. Period names have to match exactly.
    for (const char* target : {"/board/", "/board/week", "/board/month", "/board/today.xml", "/board/.json",
                               "/board/today/x", "/board/TODAY"}) {
        auto r = Get(target);
        ASSERT_TRUE(r) << target;
        EXPECT_EQ(r->status, 404) << target;
    }
}

}  // namespace
