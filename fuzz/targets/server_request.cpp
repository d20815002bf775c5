// Fuzz target: the web services' request handling, request lines through RequestHandler over SQLite.
//
// An input is up to kMaxRequests lines, each "METHOD TARGET" as an HTTP request line
// carries it (a line without a space is a GET of the whole line). The target is split at
// its first "?" as the server splits it. A query value "hash=@" is replaced by the right
// digest of the query's name, score, version and device, so that uploads get past the
// hash check and reach the store. Every input starts from an empty store, a new handler
// and the same data folder, so it replays on its own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "FuzzSupport.h"
#include "NameRules.h"
#include "RequestHandler.h"
#include "SqliteScoreStore.h"
#include "util/Md5Hex.h"
#include "util/ScoreWire.h"

namespace fs = std::filesystem;

namespace {

// A request target is at most what the server's HTTP layer takes (a 16 KiB head); a few dozen
// requests make a session.
constexpr std::size_t kMaxRequests = 32;
constexpr std::size_t kMaxTargetBytes = 16384;
// 2026-01-01 12:00 UTC: a day boundary stays out of reach of one input's requests.
constexpr std::int64_t kStartMs = 1767268800000;
const char* const kSecret = "TW-FUZZ-SECRET-OUTSIDE-THE-CATALOGUE";

// DATA/ad.json, DATA/moregame/{games.json,icons/*}, and files outside DATA/moregame that
// must never be served, reached by symlinks from inside.
struct DataFolder {
    fs::path root;
    std::set<std::string> servable;  // contents of the files inside moregame/
    std::string gamesDigest;
    nlohmann::json ad;

    DataFolder() {
        root = fuzz::ScratchFolder() / "server-data";
        const fs::path base = root.parent_path();
        fs::create_directories(root / "moregame" / "icons");
        auto write = [](const fs::path& p, const std::string& bytes) {
            std::ofstream(p, std::ios::binary) << bytes;
        };
        ad = {{"showAdBar", 70}, {"showInterstitial", 90}, {"noAdCount", 2}};
        write(root / "ad.json", ad.dump());
        write(root / "secret.txt", std::string(kSecret) + " data");
        write(base / "secret.png", std::string(kSecret) + " beside");
        const std::string games = R"([{"id":"a","status":"1","icon":"icons/a.png"}])";
        write(root / "moregame" / "games.json", games);
        write(root / "moregame" / "icons" / "a.png", "PNG-A");
        write(root / "moregame" / "icons" / "b-2_x.jpg", "JPG-B");
        write(root / "moregame" / "icons" / ".hidden", std::string(kSecret) + " hidden");
        servable = {games, "PNG-A", "JPG-B"};
        gamesDigest = g::utils::Md5Hex(games);
        std::error_code ec;
        fs::create_symlink(root / "secret.txt", root / "moregame" / "icons" / "link.png", ec);
        fs::create_symlink(base / "secret.png", root / "moregame" / "icons" / "far.png", ec);
        fs::create_symlink(root, root / "moregame" / "icons" / "up", ec);
        fs::create_symlink("../../ad.json", root / "moregame" / "icons" / "ad.png", ec);
    }
};

std::string Value(const std::map<std::string, std::string>& q, const char* key) {
    auto it = q.find(key);
    return it == q.end() ? std::string() : it->second;
}

// The query with "hash=@" replaced by the digest an honest game would send.
std::string Signed(std::string query) {
    std::size_t at = 0;
    while ((at = query.find("hash=@", at)) != std::string::npos) {
        const bool whole = (at == 0 || query[at - 1] == '&') && (at + 6 == query.size() || query[at + 6] == '&');
        if (whole) break;
        at += 6;
    }
    if (at == std::string::npos) return query;
    std::map<std::string, std::string> q;
    if (!server::RequestHandler::ParseQuery(query, q)) return query;
    const std::string digest = g::utils::score_wire::UploadDigest(
        {Value(q, "game"), Value(q, "name"), Value(q, "score"), Value(q, "ver"), Value(q, "device")});
    return query.replace(at + 5, 1, digest);
}

// "true01" and then "name#score" lines, best first, at most a board's length.
std::vector<std::pair<std::string, std::int64_t>> CheckBoard(const std::string& body) {
    fuzz::Check(body.rfind("true01", 0) == 0, "a board not beginning with true01");
    std::vector<std::pair<std::string, std::int64_t>> rows;
    const std::string rest = body.substr(6);
    if (rest.empty()) return rows;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = std::min(rest.find('\n', start), rest.size());
        const std::string line = rest.substr(start, end - start);
        const auto hash = line.find('#');
        fuzz::Check(hash != std::string::npos && line.find('#', hash + 1) == std::string::npos,
                    "a board line that is not name#score");
        std::string why;
        fuzz::Check(server::NameRules::Check(line.substr(0, hash), why), "a board name the upload rules refuse");
        const std::string digits = line.substr(hash + 1);
        fuzz::Check(!digits.empty() && digits.size() <= 10 &&
                        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }),
                    "a board score that is not decimal digits");
        rows.emplace_back(line.substr(0, hash), std::stoll(digits));
        start = end + 1;
    }
    fuzz::Check(rows.size() <= std::size_t(server::RequestHandler::kBoardSize), "a board longer than its size");
    for (std::size_t i = 1; i < rows.size(); ++i)
        fuzz::Check(rows[i - 1].second >= rows[i].second, "a board not best first");
    return rows;
}

// A name as HTML text, written here apart from the server's own escaping.
std::string AsHtml(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else if (c == '\'') out += "&#39;";
        else out += c;
    }
    return out;
}

using Best = std::map<std::tuple<std::string, std::string, std::string>, std::int64_t>;

// A board's web page or its JSON: every accepted name of the server's game shows, as text
// in the page, and nothing of a name becomes markup.
void CheckBoardPage(const std::string& path, const server::HttpResponse& out, const Best& best) {
    const bool json = path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0;
    const bool hasPolicy = std::any_of(out.headers.begin(), out.headers.end(), [](const auto& h) {
        return h.first == "Content-Security-Policy" && h.second.rfind("default-src 'none'", 0) == 0;
    });
    fuzz::Check(hasPolicy, "a board page without its Content-Security-Policy");
    if (json) {
        const auto doc = nlohmann::json::parse(out.body, nullptr, false);
        fuzz::Check(doc.is_object() && doc.contains("rows") && doc["rows"].is_array(), "a board's JSON without rows");
        const auto& rows = doc["rows"];
        for (std::size_t i = 0; i < rows.size(); ++i)
            fuzz::Check(rows[i].is_object() && rows[i].size() == 3 && rows[i]["rank"] == i + 1,
                        "a board's JSON row other than rank, name and score in order");
        for (const auto& [who, sent] : best) {
            if (std::get<0>(who) != "Tarnwhistle") continue;
            const std::string& name = std::get<1>(who);
            const std::int64_t score = sent;
            const bool shown = std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
                return row["name"] == name && row["score"] >= score;
            });
            fuzz::Check(shown, "an accepted upload missing from the board's JSON");
        }
        return;
    }
    fuzz::Check(out.contentType.rfind("text/html", 0) == 0, "a board page that is not HTML");
    for (const char* markup : {"<script", "<img", "<svg", "<iframe", "<object", "<link"})
        fuzz::Check(out.body.find(markup) == std::string::npos, "markup from a name in a board page");
    for (const auto& [who, sent] : best) {
        if (std::get<0>(who) != "Tarnwhistle") continue;
        const std::string cell = "<bdi dir=\"auto\">" + AsHtml(std::get<1>(who)) + "</bdi>";
        fuzz::Check(out.body.find(cell) != std::string::npos, "an accepted upload's name missing from a board page");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    static const DataFolder folder;
    // A file, as the server keeps it: its reader connections share the writer's database.
    const fs::path db = fuzz::ScratchFolder() / "scores.db";
    std::error_code ec;
    for (const char* end : {"", "-wal", "-shm"}) fs::remove(db.string() + end, ec);
    server::SqliteScoreStore store(db.string());
    server::RequestHandler handler(store, folder.root.string());

    // Accepted uploads by player (game, name, device): the best score sent.
    Best best;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (std::size_t n = 0; n < kMaxRequests && start < input.size(); ++n) {
        std::size_t end = std::min(input.find('\n', start), input.size());
        std::string line = input.substr(start, std::min(end - start, kMaxTargetBytes));
        start = end + 1;

        server::HttpRequest r;
        const auto space = line.find(' ');
        r.method = space == std::string::npos ? "GET" : line.substr(0, space);
        const std::string target = space == std::string::npos ? line : line.substr(space + 1);
        const auto q = target.find('?');
        r.path = target.substr(0, q);
        r.query = q == std::string::npos ? std::string() : Signed(target.substr(q + 1));
        r.client = "127.0.0.1";
        r.nowMs = kStartMs + std::int64_t(n) * 1000;

        const server::HttpResponse out = handler.Handle(r);
        // 500 is for a failing store or a broken ad.json, and neither fails here.
        static const std::set<int> kStatuses = {200, 400, 403, 404, 405, 429};
        fuzz::Check(kStatuses.count(out.status) == 1, "a status outside the set the services answer");
        fuzz::Check(out.body.find(kSecret) == std::string::npos, "a file outside the catalogue was served");
        if (out.status != 200) {
            // The game takes a reply beginning with true01 as success.
            fuzz::Check(out.body.rfind("false", 0) == 0 || out.body.rfind("{\"code\":", 0) == 0,
                        "a refusal that does not begin with false");
            continue;
        }

        std::string path;
        std::map<std::string, std::string> query;
        fuzz::Check(server::RequestHandler::PercentDecode(r.path, false, path) &&
                        server::RequestHandler::ParseQuery(r.query, query),
                    "a request with a malformed escape was answered");
        if (path == "/health") {
            fuzz::Check(out.body == "ok\n", "health answers other than ok");
        } else if (path == g::utils::score_wire::kUploadPath) {
            fuzz::Check(out.body == "true01", "an accepted upload answers other than true01");
            const std::string name = Value(query, "name"), device = Value(query, "device");
            const std::string hash = Value(query, "hash");
            fuzz::Check(hash == g::utils::score_wire::UploadDigest({Value(query, "game"), name, Value(query, "score"),
                                                                    Value(query, "ver"), device}),
                        "an upload accepted without its digest");
            std::string why;
            fuzz::Check(server::NameRules::Check(name, why), "an upload accepted with a name the rules refuse");
            fuzz::Check(server::RequestHandler::IsPlainDevice(device), "an upload accepted with a device not plain");
            auto& b = best[{Value(query, "game"), name, device}];
            b = std::max<std::int64_t>(b, std::stoll(Value(query, "score")));
        } else if (path == g::utils::score_wire::kTablePath) {
            const auto rows = CheckBoard(out.body);
            // Within one input every player fits on the board: each accepted upload shows,
            // under its name, with at least its score.
            if (rows.size() < std::size_t(server::RequestHandler::kBoardSize)) {
                const std::string game = Value(query, "game");
                for (const auto& [who, sent] : best) {
                    if (std::get<0>(who) != game) continue;
                    const std::string& name = std::get<1>(who);
                    const std::int64_t score = sent;
                    const bool shown = std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
                        return row.first == name && row.second >= score;
                    });
                    fuzz::Check(shown, "an accepted upload missing from the board");
                }
            }
        } else if (path == "/ad/show.php") {
            const auto j = nlohmann::json::parse(out.body, nullptr, false);
            fuzz::Check(j.is_object() && j.contains("code"), "an ad reply that is not the configuration document");
            if (j["code"] == 0)
                fuzz::Check(j.contains("data") && j["data"] == folder.ad, "an ad configuration other than the file's");
        } else if (path == "/" || path.rfind("/board/", 0) == 0) {
            CheckBoardPage(path, out, best);
        } else if (path.rfind("/moregame/", 0) == 0) {
            fuzz::Check(folder.servable.count(out.body) == 1 || out.body == folder.gamesDigest,
                        "a catalogue reply that is no file inside the catalogue");
        } else {
            fuzz::Fail("an answer to a path the services do not serve");
        }
    }
    return 0;
}
