// Test helper: the rows of a board page's table, from the served HTML or from chromium's DOM.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "profile/ScoreProtocol.h"
#include "ui/Menu2D.h"

namespace board_test {

struct PageRow {
    std::string rank, name, score;
    bool nameIsolated = false;  // the name sits in a <bdi dir="auto">
    bool operator==(const PageRow& o) const { return rank == o.rank && name == o.name && score == o.score; }
};

inline void PrintTo(const PageRow& r, std::ostream* os) { *os << "{" << r.rank << " | " << r.name << " | " << r.score << "}"; }

// Character references back to text: the five the server writes and the ones chromium's
// serialisation uses (&nbsp;).
inline std::string Unescape(const std::string& s) {
    static const std::pair<const char*, const char*> kRefs[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", "\xc2\xa0"}, {"&amp;", "&"}};
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        bool matched = false;
        for (const auto& [ref, text] : kRefs)
            if (s.compare(i, std::char_traits<char>::length(ref), ref) == 0) {
                out += text;
                i += std::char_traits<char>::length(ref);
                matched = true;
                break;
            }
        if (!matched) out += s[i++];
    }
    return out;
}

// The text of an element's content with every tag dropped.
inline std::string TextOf(const std::string& inner) {
    std::string out;
    bool inTag = false;
    for (char c : inner) {
        if (c == '<') inTag = true;
        else if (c == '>' && inTag) inTag = false;
        else if (!inTag) out += c;
    }
    return Unescape(out);
}

// Each <tr> of the <tbody>, as its cells' raw contents.
inline std::vector<std::vector<std::string>> RawCells(const std::string& html) {
    std::vector<std::vector<std::string>> rows;
    const auto body = html.find("<tbody>");
    if (body == std::string::npos) return rows;
    const auto end = html.find("</tbody>", body);
    std::size_t at = body;
    while ((at = html.find("<tr", at)) != std::string::npos && at < end) {
        const auto close = html.find("</tr>", at);
        const std::string tr = html.substr(at, close - at);
        std::vector<std::string> cells;
        for (std::size_t c = 0; (c = tr.find("<td", c)) != std::string::npos;) {
            const auto open = tr.find('>', c) + 1;
            const auto stop = tr.find("</td>", open);
            cells.push_back(tr.substr(open, stop - open));
            c = stop;
        }
        rows.push_back(std::move(cells));
        at = close;
    }
    return rows;
}

// The table's rows as text; a row of other than three cells reads as broken in its rank,
// so it shows in a comparison.
inline std::vector<PageRow> Rows(const std::string& html) {
    std::vector<PageRow> out;
    for (const auto& cells : RawCells(html)) {
        PageRow r;
        if (cells.size() != 3) {
            r.rank = "broken row of " + std::to_string(cells.size()) + " cells";
        } else {
            r = {TextOf(cells[0]), TextOf(cells[1]), TextOf(cells[2])};
            r.nameIsolated = cells[1].rfind("<bdi dir=\"auto\">", 0) == 0;
        }
        out.push_back(r);
    }
    return out;
}

// What the page must show for a protocol table: rank from 1, the name, the score as the
// game's leaderboard writes it.
inline std::vector<PageRow> Expected(const std::string& table) {
    std::vector<PageRow> out;
    const auto entries = ScoreProtocol::ParseTable(table, 1000);
    for (std::size_t i = 0; i < entries.size(); ++i)
        out.push_back({std::to_string(i + 1), entries[i].name, Menu2D::FormatNum(entries[i].score)});
    return out;
}

}  // namespace board_test
