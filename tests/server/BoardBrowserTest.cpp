// The board page in a real browser: Debian's chromium, headless, against the server on
// 127.0.0.1. The rows are read from the rendered DOM; hostile names must run nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "BoardPageRows.h"
#include "BoardServer.h"
#include "HeadlessChromium.h"

namespace {

using board_test::HeadlessChromium;

constexpr std::int64_t kDayMs = 86400000;

class BoardBrowserTest : public board_test::BoardServerTest {
protected:
    void SetUp() override {
        auto found = HeadlessChromium::Find();
        if (!found)
            GTEST_SKIP() << "no chromium found (neither TW_CHROMIUM nor chromium on PATH): "
                            "scripts/setup installs Debian's chromium";
        chromium = *found;
    }
    // A board of every script the game's players write in, the hostile names among them;
    // each hostile name would retitle the page if it ever ran.
    void Fill() {
        const std::int64_t now = board_test::NowMs();
        const std::int64_t today = std::max(now - 3600000, server::DayOf(now) * kDayMs);
        const std::vector<std::pair<std::string, std::int64_t>> names = {
            {"مريم الحسن", 2147483647}, {"王小明", 1234567}, {"Аня Петрова", 987654}, {"さくら", 654321},
            {"김민준", 123456}, {"Zoë & Ann", 100000}, {"<script>document.title='owned'</script>", 99999},
            {"<img src=x onerror=\"document.title='owned'\">", 88888}, {"\"><svg onload=document.title='owned'>", 77777},
            {"&amp; &lt;b&gt;", 66666}, {"محمد 42", 55555}, {"李华", 44444}, {"Дмитрий", 33333}, {"Léa", 22222},
            {"Oğuz", 11111}, {"田中 太郎", 9999}, {"Ольга", 8888}, {"سارة", 7777}, {"Bob", 666}, {"Ann Lee", 55},
        };
        std::vector<server::BoardEntry> rows;
        for (std::size_t i = 0; i < names.size(); ++i)
            rows.push_back({names[i].first, "b" + std::to_string(i), names[i].second, today + std::int64_t(i)});
        Put(rows);
    }
    HeadlessChromium::Run Load(const std::string& path, const std::vector<std::string>& extra) {
        return HeadlessChromium::Load(chromium, server->base() + path, dir.path(), extra);
    }

    std::string chromium;
};

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be(16), be(20)};
}

TEST_F(BoardBrowserTest, TheRenderedRowsAreTheTablesAndNoNameRunsAScript) {
    Fill();
    Start();
    for (const char* period : {"today", "alltime"}) {
        const auto run = Load(std::string("/board/") + period, {"--dump-dom"});
        ASSERT_EQ(run.status, 0) << period << "\n" << run.log;
        const std::string& dom = run.out;
        ASSERT_NE(dom.find("</html>"), std::string::npos) << period << ": no document\n" << run.log;
        const auto shown = board_test::Rows(dom);
        EXPECT_EQ(shown.size(), 20u) << period;
        EXPECT_EQ(shown, board_test::Expected(Table(period))) << period;
        for (const auto& r : shown) EXPECT_TRUE(r.nameIsolated) << r.name;
        // Nothing ran: the title is the page's own, and no element came out of a name.
        EXPECT_NE(dom.find("<title>Tarnwhistle leaderboard: "), std::string::npos) << period;
        EXPECT_EQ(dom.find("owned</title>"), std::string::npos) << period;
        for (const char* element : {"<script", "<img", "<svg"}) EXPECT_EQ(dom.find(element), std::string::npos) << element;
        // The policy refused nothing: the style sheet matched its hash and no script was
        // there to refuse.
        EXPECT_EQ(run.log.find("Content Security Policy"), std::string::npos) << period << "\n" << run.log;
    }
}

TEST_F(BoardBrowserTest, ScreenshotsAtAPhonesAndADesktopsSize) {
    Fill();
    Start();
    // TW_BOARD_SHOTS keeps the pictures for a person to look at.
    const char* keep = std::getenv("TW_BOARD_SHOTS");
    const std::string folder = keep && *keep ? keep : dir.path();
    std::filesystem::create_directories(folder);
    for (auto [w, h] : {std::pair{390, 844}, std::pair{1280, 720}}) {
        const std::string file = folder + "/board-" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        std::filesystem::remove(file);
        const auto run = Load("/board/alltime", {"--hide-scrollbars", "--window-size=" + std::to_string(w) + "," +
                                                     std::to_string(h), "--screenshot=" + file});
        EXPECT_EQ(run.status, 0) << run.log;
        EXPECT_EQ(PngSize(file), (std::pair{w, h})) << file;
        EXPECT_EQ(run.log.find("Content Security Policy"), std::string::npos) << run.log;
    }
}

}  // namespace
