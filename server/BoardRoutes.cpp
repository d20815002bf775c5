// Picking the board for a web address, making its page or JSON again when the board changed,
// and the header lines it is sent with.
#include "BoardRoutes.h"

#include "BoardJson.h"
#include "BoardPage.h"
#include "RequestHandler.h"

namespace server {

BoardRoutes::BoardRoutes(BoardCache& boards, const std::set<std::string>& games)
    : boards_(boards), game_(games.empty() ? std::string() : *games.begin()) {}

std::string BoardRoutes::Body(const BoardPeriodName& period, bool json, std::int64_t nowMs) {
    Made& made = made_[&period - kBoardPeriods][json ? 1 : 0];
    std::uint64_t revision = 0;
    {
        std::lock_guard lock(made.mutex);
        revision = made.revision;
    }
    BoardView view{game_, period, {}};
    // Asked outside the lock, so a reader that waits for the storage holds up no other.
    if (!boards_.RowsIfChanged(game_, period.period, nowMs, revision, view.rows)) {
        std::lock_guard lock(made.mutex);
        return made.body;  // made from this revision, or from a later one by another reader
    }
    std::string body = json ? BoardJson::Text(view) : BoardPage::Html(view);
    std::lock_guard lock(made.mutex);
    if (revision > made.revision) {
        made.revision = revision;
        made.body = body;
    }
    return body;
}

bool BoardRoutes::Serve(const std::string& path, std::int64_t nowMs, HttpResponse& out) {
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
        return false;
    }
    const BoardPeriodName* period = BoardView::PeriodNamed(slug);
    if (!period || game_.empty()) return false;

    out = HttpResponse{};
    try {
        out.body = Body(*period, json, nowMs);
    } catch (const std::exception&) {
        out.status = 500;
        out.body = "false storage unavailable";
        return true;
    }
    out.headers = {{"Cache-Control", "public, max-age=" + std::to_string(BoardCache::kMaxAgeMs / 1000)},
                   {"X-Content-Type-Options", "nosniff"},
                   {"Referrer-Policy", "no-referrer"}};
    if (json) {
        out.contentType = "application/json";
        out.headers.emplace_back("Content-Security-Policy", "default-src 'none'; frame-ancestors 'none'");
    } else {
        out.contentType = "text/html; charset=utf-8";
        out.headers.emplace_back("Content-Security-Policy", BoardPage::Policy());
    }
    return true;
}

}  // namespace server
