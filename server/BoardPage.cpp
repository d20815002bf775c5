// The board page's markup and style sheet, and the policy that allows that style sheet alone.
#include "BoardPage.h"

#include <openssl/evp.h>

#include "util/DigitGroups.h"

namespace server {
namespace {

// The game's look: grey-blue stone plates with a dark rim, the chosen one in gold, gold
// scores. Fonts: DejaVu Sans covers Latin, Cyrillic and Arabic, WenQuanYi Micro Hei the CJK
// scripts; elsewhere the system's own sans-serif takes over. Narrow screens get smaller
// margins and type, so a 15-letter name and a 10-digit score still fit on a phone.
constexpr std::string_view kStyle = R"(
:root{color-scheme:dark}
*{box-sizing:border-box}
body{margin:0;min-height:100vh;background:#1e232d linear-gradient(#2c3342,#161a22);color:#e8e4da;
font:16px/1.45 "DejaVu Sans","WenQuanYi Micro Hei","Noto Sans",system-ui,sans-serif}
main{max-width:42rem;margin:0 auto;padding:1.25rem 1rem 2rem}
h1{margin:.25rem 0 .1rem;text-align:center;color:#ecb248;font-size:2.2rem;letter-spacing:.08em;
text-shadow:0 2px 0 #48280c,0 0 14px rgba(236,178,72,.25)}
.sub{margin:0 0 1rem;text-align:center;color:#9aa6ba;letter-spacing:.12em;text-transform:uppercase;font-size:.8rem}
nav{display:flex;gap:.5rem;margin:0 0 1rem}
nav a{flex:1;padding:.6rem .25rem;text-align:center;text-decoration:none;color:#fff;border:2px solid #14181f;
border-radius:.6rem;background:linear-gradient(#5c6a80,#343c4e);box-shadow:inset 0 1px 0 rgba(255,255,255,.15)}
nav a[aria-current]{color:#3d210a;font-weight:bold;border-color:#48280c;background:linear-gradient(#ecb248,#a0601e)}
table{width:100%;border-collapse:separate;border-spacing:0;border:2px solid #14181f;border-radius:.6rem;
overflow:hidden;background:#272d39}
th{padding:.5rem .6rem;color:#ecb248;font-weight:normal;font-size:.75rem;letter-spacing:.1em;text-transform:uppercase;
text-align:start;background:#343c4e;border-bottom:2px solid #14181f}
td{padding:.45rem .6rem;border-top:1px solid #353d4c}
tbody tr:first-child td{border-top:0}
tbody tr:nth-child(even){background:#2e3542}
.rank{width:3.2rem;text-align:end;color:#9aa6ba;font-variant-numeric:tabular-nums}
th.rank,tbody tr:nth-child(-n+3) .rank{color:#ecb248}
tbody tr:nth-child(-n+3) .rank{font-weight:bold}
.name{overflow-wrap:anywhere}
.score{text-align:end;white-space:nowrap;color:#f0c45c;font-variant-numeric:tabular-nums}
.empty,.updated,footer{text-align:center;color:#9aa6ba}
.updated{margin:0 0 .75rem;font-size:.85rem}
.empty{padding:2rem 1rem;border:2px solid #14181f;border-radius:.6rem;background:#272d39}
footer{font-size:.8rem}
footer a{color:#ecb248}
@media (max-width:30rem){main{padding:.75rem .5rem 1.5rem}body{font-size:15px}h1{font-size:1.8rem}
td,th{padding:.4rem .4rem}.rank{width:2.4rem}}
)";

// EVP_EncodeBlock pads the last group with '=', so the result's length depends on `size` alone: a
// 32-byte digest gives 44 characters, the last one a '='.
std::string Base64(const unsigned char* bytes, int size) {
    // Four characters for each started group of three bytes: for 32 bytes, (32 + 2) / 3 = 11
    // groups, 44 characters. EVP_EncodeBlock also writes a closing NUL, which it leaves out of its
    // return value; that lands on the string's own terminator, so it needs no extra room here.
    std::string out(4 * ((size + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, size);
    out.resize(n);
    return out;
}

// Hashes kStyle byte for byte, including the newlines just inside the raw string's parentheses,
// because a browser hashes everything between the style tags. The single quotes the policy syntax
// wants around the result are added by Policy().
std::string StyleHash() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(kStyle.data(), kStyle.size(), digest, &size, EVP_sha256(), nullptr);
    return "sha256-" + Base64(digest, static_cast<int>(size));
}

}  // namespace

// Works in one pass over the input, so the '&' of a replacement is never escaped again: "a<b&c"
// becomes "a&lt;b&amp;c". Bytes of multi-byte UTF-8 characters are all above 0x7F, match no case
// and pass through unchanged.
std::string BoardPage::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// Built on the first call and kept for the life of the program, which works because kStyle is a
// constant; initialization of a local static is thread-safe. base-uri, form-action and
// frame-ancestors are spelled out because they do not fall back to default-src. A style attribute
// or a second style element added to Html() would be blocked by the browser.
const std::string& BoardPage::Policy() {
    static const std::string policy = "default-src 'none'; style-src '" + StyleHash() +
                                      "'; img-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
    return policy;
}

std::string BoardPage::Html(const BoardView& board) {
    const std::string game = Escape(board.game);
    std::string h;
    // Only an estimate to save reallocations: 100 rows reserve 8192 + 12000 = 20192 bytes, and a
    // longer page still grows.
    h.reserve(8192 + board.rows.size() * 120);
    h += "<!DOCTYPE html>\n<html lang=\"en\" dir=\"ltr\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    h += game + " leaderboard: " + board.period.caption + "</title>\n<style>";
    // Nothing may be put between the tags and kStyle, not even a newline, or the hash in Policy()
    // no longer matches and the page shows unstyled.
    h += kStyle;
    h += "</style>\n</head>\n<body>\n<main>\n<h1>" + game + "</h1>\n<p class=\"sub\">Leaderboard</p>\n";
    h += "<nav aria-label=\"Period\">";
    for (const auto& p : kBoardPeriods) {
        h += "<a href=\"/board/" + std::string(p.slug) + "\"";
        // The attribute is also what the style sheet's gold tab rule selects on, so dropping it
        // loses the highlight too.
        if (p.period == board.period.period) h += " aria-current=\"page\"";
        h += ">" + std::string(p.caption) + "</a>";
    }
    h += "</nav>\n";
    // Above the rows, so it is seen without scrolling through a hundred of them.
    if (auto last = board.LastChangeMs())
        h += "<p class=\"updated\">Last change: <time datetime=\"" + BoardView::IsoUtc(*last) + "\">" +
             BoardView::ReadableUtc(*last) + "</time></p>\n";
    if (board.rows.empty()) {
        h += "<p class=\"empty\">No scores yet.</p>\n";
    } else {
        h += "<table>\n<thead><tr><th class=\"rank\" scope=\"col\">Rank</th><th scope=\"col\">Name</th>"
             "<th class=\"score\" scope=\"col\">Score</th></tr></thead>\n<tbody>\n";
        // Rank is simply the position in `rows`, so equal scores still get different ranks, and
        // the rows must arrive best first. The style sheet highlights the first three by position
        // as well, which needs exactly one tr per entry.
        for (std::size_t i = 0; i < board.rows.size(); ++i) {
            const auto& row = board.rows[i];
            h += "<tr><td class=\"rank\">" + std::to_string(i + 1) + "</td><td class=\"name\"><bdi dir=\"auto\">" +
                 Escape(row.name) + "</bdi></td><td class=\"score\">" +
                 g::utils::GroupDigits(row.score) + "</td></tr>\n";
        }
        h += "</tbody>\n</table>\n";
    }
    // Must keep the form BoardRoutes::Serve takes apart: it strips "/board/" and ".json" and looks
    // up the slug between them. The leading slash makes the link work from "/" as well as from a
    // period's own page.
    const std::string json = "/board/" + std::string(board.period.slug) + ".json";
    h += "</main>\n<footer><p>This board for other programs: <a href=\"" + json + "\">" + json +
         "</a></p></footer>\n</body>\n</html>\n";
    return h;
}

}  // namespace server
