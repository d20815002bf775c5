// Period names and the board's time of last change, for the web pages and the JSON form.
#include "BoardView.h"

#include <ctime>

namespace server {
namespace {

std::tm Utc(std::int64_t ms) {
    // Floor division, so a time before 1970 still lands in its own second.
    const std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    std::tm t{};
    gmtime_r(&seconds, &t);
    return t;
}

}  // namespace

const BoardPeriodName* BoardView::PeriodNamed(std::string_view slug) {
    for (const auto& p : kBoardPeriods)
        if (slug == p.slug) return &p;
    return nullptr;
}

std::optional<std::int64_t> BoardView::LastChangeMs() const {
    std::optional<std::int64_t> latest;
    for (const auto& row : rows)
        if (!latest || row.atMs > *latest) latest = row.atMs;
    return latest;
}

std::string BoardView::IsoUtc(std::int64_t ms) {
    const std::tm t = Utc(ms);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &t);
    return text;
}

std::string BoardView::ReadableUtc(std::int64_t ms) {
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    const std::tm t = Utc(ms);
    char clock[8];
    std::strftime(clock, sizeof clock, "%H:%M", &t);
    return std::to_string(t.tm_mday) + " " + kMonths[t.tm_mon] + " " + std::to_string(t.tm_year + 1900) + ", " + clock +
           " UTC";
}

}  // namespace server
