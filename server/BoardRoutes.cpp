// Picking the board for a web address, and the header lines its page or JSON is sent with.
#include "BoardRoutes.h"

#include "BoardJson.h"
#include "BoardPage.h"

namespace server {

std::optional<HttpResponse> BoardRoutes::Serve(const std::string& path, BoardCache& boards,
                                               const std::set<std::string>& games, std::int64_t nowMs) {
    constexpr std::string_view kBoard = "/board/", kJson = ".json";
    std::string_view slug;
    bool json = false;
    if (path == "/") {
        slug = kBoardPeriods[0].slug;
    } else if (path.rfind(kBoard, 0) == 0) {
        slug = std::string_view(path).substr(kBoard.size());
        json = slug.size() > kJson.size() && slug.substr(slug.size() - kJson.size()) == kJson;
        if (json) slug.remove_suffix(kJson.size());
    } else {
        return std::nullopt;
    }
    const auto period = BoardView::PeriodNamed(slug);
    if (!period || games.empty()) return std::nullopt;

    BoardView view{*games.begin(), *period, {}};
    try {
        view.rows = boards.Rows(view.game, period->period, nowMs);
    } catch (const std::exception&) {
        return HttpResponse{500, "false storage unavailable"};
    }
    HttpResponse out;
    out.headers = {{"Cache-Control", "public, max-age=" + std::to_string(BoardCache::kMaxAgeMs / 1000)},
                   {"X-Content-Type-Options", "nosniff"},
                   {"Referrer-Policy", "no-referrer"}};
    if (json) {
        out.body = BoardJson::Text(view);
        out.contentType = "application/json";
        out.headers.emplace_back("Content-Security-Policy", "default-src 'none'; frame-ancestors 'none'");
    } else {
        out.body = BoardPage::Html(view);
        out.contentType = "text/html; charset=utf-8";
        out.headers.emplace_back("Content-Security-Policy", BoardPage::Policy());
    }
    return out;
}

}  // namespace server
