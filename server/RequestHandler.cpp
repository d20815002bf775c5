// Endpoints: score upload and boards, ad configuration, the catalogue and its digest, health.
#include "RequestHandler.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Metrics.h"
#include "NameRules.h"
#include "util/AdSchedule.h"
#include "util/Md5Hex.h"
#include "util/ScoreWire.h"

namespace server {
namespace fs = std::filesystem;
namespace wire = g::utils::score_wire;
using g::utils::Md5Hex;
namespace {

// Turns a decoded GET or HEAD request into a reply. HandleAsync decodes path and query once, then
// sends a GET upload to AddUserStats, which checks it field by field and answers from the store's
// callback, and passes the rest to Route, which returns its reply directly. A committed upload is
// recorded in the board cache that ShowUserStats reads, while Rank asks the store itself. Storage
// errors in uploads, boards and ranks become replies through Failed, with the cause kept in the
// log note. The ad and catalogue endpoints use only files under the data directory.
constexpr std::int64_t kMinuteMs = 60000;

// The periods the boards and the ranks know, the older name of 30 days among them.
bool KnownPeriod(const std::string& p) {
    return p == wire::kToday || p == wire::kLast30Days || p == wire::kMonth || p == wire::kAllTime;
}
constexpr std::size_t kMaxDeviceBytes = 128;
constexpr std::size_t kMaxVersionBytes = 32;
// 4 MiB, or 4194304 bytes; a file of exactly this size is still served.
constexpr std::uintmax_t kMaxServedFile = 4u << 20;  // the game refuses larger replies anyway

HttpResponse Reply(int status, std::string body, std::string type = "text/plain; charset=utf-8") {
    return {status, std::move(body), std::move(type)};
}

// A storage failure: the reply says only that, the log line says why.
// 503 while the storage does not answer, else 500; the log tells why.
HttpResponse Failed(const std::exception& e) {
    Metrics::Shared().Add(metric::kStorageErrors);
    // The cast of a pointer gives null, not an exception, for another type, so anything but
    // StorageUnavailable falls to 500.
    HttpResponse r = Reply(dynamic_cast<const StorageUnavailable*>(&e) ? 503 : 500, "false storage unavailable");
    r.note = std::string("storage: ") + e.what();
    return r;
}
// For errors carried over from the writer. The pointer must not be null, since rethrowing a null
// one is undefined; the upload callback tests it first.
HttpResponse Failed(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Failed(e);
    } catch (...) {
        return Failed(std::runtime_error("unknown failure"));
    }
}

// A plain decimal from 0 to 2147483647: digits only, no sign, no leading zero.
bool ParseScore(const std::string& s, std::int64_t& out) {
    // At most ten digits keeps the sum below within 9999999999, so it cannot overflow 64 bits. "0"
    // passes, "007" does not, which leaves one spelling for each score.
    if (s.empty() || s.size() > 10 || (s.size() > 1 && s[0] == '0')) return false;
    std::int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    // Ten digits can still be too many: "2147483648" gets this far and is refused here. `out` is
    // written only on success.
    if (v > 2147483647) return false;
    out = v;
    return true;
}

// Upper-case digits fail too, so a digest has a single accepted form.
bool IsLowerHex32(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A missing key and an empty value look the same to callers, so a check that refuses an empty
// string also refuses an absent parameter.
std::string Get(const std::map<std::string, std::string>& q, const char* key) {
    auto it = q.find(key);
    return it == q.end() ? std::string() : it->second;
}

std::optional<std::string> ReadFile(const fs::path& p) {
    std::error_code ec;
    // When file_size fails it returns the largest uintmax_t, so that error is caught by the size
    // test as well.
    if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) > kMaxServedFile) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The file under `root` named by `relative`, or nothing when it would leave the root
// (by "..", an absolute part or a symlink pointing out).
std::optional<fs::path> Inside(const fs::path& root, const std::string& relative) {
    std::error_code ec;
    fs::path realRoot = fs::canonical(root, ec);
    if (ec) return std::nullopt;
    // canonical resolves symlinks and ".." and fails for a path that does not exist, so a missing
    // file ends here. Joining an absolute `relative` would drop the root, which the prefix test
    // below then notices.
    fs::path real = fs::canonical(realRoot / relative, ec);
    if (ec) return std::nullopt;
    // The slash makes the prefix end at a directory boundary: without it, root "/data/moregame"
    // would also match "/data/moregame2/x".
    auto r = realRoot.string() + "/";
    if (real.string().compare(0, r.size(), r) != 0) return std::nullopt;
    return real;
}

}  // namespace

RequestHandler::RequestHandler(ScoreStore& store, std::string dataDir, std::set<std::string> games,
                               int uploadsPerMinute, std::size_t floodBytes)
    : store_(store), dataDir_(std::move(dataDir)), games_(std::move(games)),
      flood_(uploadsPerMinute, kMinuteMs, floodBytes), boards_(store_, games_, kBoardSize),
      pages_(boards_, games_) {}

// An upload's outcome in /metrics: stored, or refused by the reason its reply names.
HttpResponse RequestHandler::Counted(HttpResponse out) {
    auto& metrics = Metrics::Shared();
    if (out.status == 200) {
        // Replies of 500 and above fall through both branches: Failed has already counted them as
        // storage errors.
        metrics.Add(metric::kUploadsStored);
    } else if (out.status < 500) {
        if (out.status == 429) metrics.Add(metric::kFloodRefusals);
        // Cuts the six characters of "false ", so "false bad score" is counted under the reason
        // "bad score". A 429 is counted twice, once as a flood refusal and once here.
        const std::string reason = out.body.rfind("false ", 0) == 0 ? out.body.substr(6) : out.body;
        metrics.Add(metric::kUploadsRefused, {{"reason", reason}});
    }
    return out;
}

bool RequestHandler::IsPlainDevice(const std::string& device) {
    if (device.empty() || device.size() > kMaxDeviceBytes) return false;
    // The cast matters because isalnum is undefined for a negative char, which bytes from 0x80 up
    // are where char is signed.
    for (char c : device)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == ':' || c == '-')) return false;
    return true;
}

// `in` and `out` must be different strings, as `out` is cleared first. After a false return `out`
// holds only what was decoded before the bad escape.
bool RequestHandler::PercentDecode(const std::string& in, bool plusIsSpace, std::string& out) {
    out.clear();
    out.reserve(in.size());
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '%') {
            // Both digits must exist: for "%4", i + 2 is 2 and the size is 2, so it is refused,
            // while "%41" has size 3 and gives "A" (4 * 16 + 1 = 65).
            if (i + 2 >= in.size()) return false;
            int hi = hex(in[i + 1]), lo = hex(in[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return true;
}

bool RequestHandler::ParseQuery(const std::string& query, std::map<std::string, std::string>& out) {
    std::size_t start = 0;
    // `<=` lets the last part be read when start equals the size. For "a=1&" that part is empty
    // and skipped, and start then becomes 5, past the size of 4, which ends the loop.
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string part = query.substr(start, end - start);
        if (!part.empty()) {
            // The split comes before the decoding, so an encoded separator stays data:
            // "name=a%26b" gives "a&b". Only the first "=" splits, and a part without one becomes
            // a key with an empty value.
            auto eq = part.find('=');
            std::string key, value;
            if (!PercentDecode(part.substr(0, eq), true, key)) return false;
            if (eq != std::string::npos && !PercentDecode(part.substr(eq + 1), true, value)) return false;
            // emplace leaves a key that is already there untouched, which is how the first of
            // repeated keys wins.
            out.emplace(std::move(key), std::move(value));
        }
        start = end + 1;
    }
    return true;
}

// Blocks the calling thread until the answer arrives, which for an upload means until the store
// calls back. It must therefore not run on the thread that delivers that callback.
HttpResponse RequestHandler::Handle(const HttpRequest& r) {
    // Shared: the writer may still be inside set_value when this call returns.
    auto answered = std::make_shared<std::promise<HttpResponse>>();
    auto out = answered->get_future();
    HandleAsync(r, [answered](HttpResponse response) { answered->set_value(std::move(response)); });
    return out.get();
}

void RequestHandler::HandleAsync(const HttpRequest& r, Answer answer) {
    std::string path;
    std::map<std::string, std::string> q;
    if (r.method != "GET" && r.method != "HEAD") return answer(Reply(405, "false method not allowed"));
    // "+" stays a plus in a path; only the query reads it as a space.
    if (!PercentDecode(r.path, false, path)) return answer(Reply(400, "false bad path"));
    if (!ParseQuery(r.query, q)) return answer(Reply(400, "false bad query"));
    // Only GET stores: HEAD is a safe method that caches, crawlers and link checkers send freely.
    if (path == wire::kUploadPath && r.method == "GET") return AddUserStats(r, q, std::move(answer));
    // A HEAD on the upload path also comes here, and Route turns it down with 405.
    answer(Route(r, path, q));
}

HttpResponse RequestHandler::Route(const HttpRequest& r, const std::string& path,
                                   const std::map<std::string, std::string>& q) {
    if (path == "/health") return Health();
    if (path == wire::kUploadPath) return Reply(405, "false uploads are GET only");
    if (path == wire::kTablePath) return ShowUserStats(r, q);
    if (path == wire::kRankPath) return Rank(r, q);
    if (path == "/ad/show.php") return AdShow(q);
    if (path.rfind("/moregame/", 0) == 0) return MoreGame(path);
    // Asked last, so the fixed endpoints above take precedence. `page` is used only when Serve
    // returns true.
    if (HttpResponse page; pages_.Serve(path, r.nowMs, page)) return page;
    return Reply(404, "false not found");
}

void RequestHandler::AddUserStats(const HttpRequest& r, const std::map<std::string, std::string>& q, Answer answer) {
    // Captures by reference, so it serves only the refusals made before this method returns; the
    // store's callback carries its own `answer`.
    auto refuse = [&](HttpResponse out) { answer(Counted(std::move(out))); };
    const std::string device = Get(q, "device");
    // Checked before the flood limiter, so the device part of its key is at most 128 bytes and
    // holds no newline. That keeps the "\n" between address and device unambiguous.
    if (!IsPlainDevice(device)) return refuse(Reply(400, "false bad device"));
    // Every attempt counts, so a flood cannot probe hashes either.
    const std::string address = FloodLimiter::AddressKey(r.client);
    if (!flood_.Allow(address + '\n' + device, address, r.nowMs)) return refuse(Reply(429, "false too many uploads"));
    const std::string game = Get(q, "game");
    if (!games_.count(game)) return refuse(Reply(404, "false unknown game"));
    const std::string name = Get(q, "name"), scoreText = Get(q, "score"), ver = Get(q, "ver"), hash = Get(q, "hash");
    std::string why;
    if (!NameRules::Check(name, why)) return refuse(Reply(400, "false " + why));
    std::int64_t score = 0;
    if (!ParseScore(scoreText, score)) return refuse(Reply(400, "false bad score"));
    // The version goes into the digest but is not stored. Control bytes are refused; the unsigned
    // cast lets UTF-8 bytes from 0x80 up pass, which as negative chars would count as below 0x20.
    if (ver.empty() || ver.size() > kMaxVersionBytes ||
        std::any_of(ver.begin(), ver.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return refuse(Reply(400, "false bad version"));
    // Digests the score as text, exactly as it was sent. ParseScore accepts one spelling per
    // number, so the text covered by the hash and the stored number cannot disagree.
    const std::string expected = wire::UploadDigest({game, name, scoreText, ver, device});
    // The form check must come first: it guarantees the 32 bytes that CRYPTO_memcmp reads from
    // `hash`. That comparison takes the same time wherever the first difference lies.
    if (!IsLowerHex32(hash) || CRYPTO_memcmp(hash.data(), expected.data(), 32) != 0)
        return refuse(Reply(403, "false bad hash"));
    // "true01" only once the row is committed: the board shows it from then on.
    store_.AddUploadAsync({game, name, device, score, r.nowMs},
                          [this, answer = std::move(answer)](const Upload& u, std::exception_ptr error) {
                              if (error) return answer(Counted(Failed(error)));
                              // Recorded before the answer goes out; the other way round, a client
                              // that reads the board right after "true01" could miss its own
                              // score.
                              boards_.Record(u.game, u.name, u.device, u.score, u.atMs);
                              answer(Counted(Reply(200, "true01")));
                          });
}

HttpResponse RequestHandler::ShowUserStats(const HttpRequest& r, const std::map<std::string, std::string>& q) {
    const std::string game = Get(q, "game"), period = Get(q, "period");
    if (!games_.count(game)) return Reply(404, "false unknown game");
    if (!KnownPeriod(period)) return Reply(400, "false unknown period");
    try {
        using Period = BoardCache::Period;
        // Both names of the 30-day period land in the last branch. An unknown name would too,
        // which is why KnownPeriod is tested first.
        const Period p = period == wire::kToday     ? Period::kToday
                         : period == wire::kAllTime ? Period::kAllTime
                                                    : Period::kLast30Days;
        return Reply(200, boards_.Text(game, p, r.nowMs));
    } catch (const std::exception& e) {
        return Failed(e);
    }
}

HttpResponse RequestHandler::Health() {
    try {
        store_.Ping();
        return Reply(200, "ok\n");
    } catch (const std::exception& e) {
        // Does not go through Failed, so a failed probe is 503 for any exception and adds nothing
        // to the storage error count.
        HttpResponse r = Reply(503, "storage unavailable\n");
        r.note = std::string("storage: ") + e.what();
        return r;
    }
}

// One player's place on a board: "true01" then "rank#score", or "true01" alone when they
// have no score in the period.
HttpResponse RequestHandler::Rank(const HttpRequest& r, const std::map<std::string, std::string>& q) {
    const std::string game = Get(q, "game"), period = Get(q, "period");
    if (!games_.count(game)) return Reply(404, "false unknown game");
    if (!KnownPeriod(period)) return Reply(400, "false unknown period");
    const std::string name = Get(q, "name"), device = Get(q, "device");
    try {
        // The range includes both ends, so 30 days start 29 before today: for day 20000 it is
        // 19971 to 20000.
        const std::int64_t today = DayOf(r.nowMs);
        std::optional<PlayerRank> rank =
            period == wire::kAllTime ? store_.AllTimeRank(game, name, device)
                                     : store_.Rank(game, period == wire::kToday ? today : today - 29, today, name, device);
        if (!rank) return Reply(200, "true01");
        // There is no separator after the prefix: rank 3 with score 4200 is sent as
        // "true013#4200", so a reader must cut exactly six characters first.
        return Reply(200, "true01" + std::to_string(rank->rank) + "#" + std::to_string(rank->score));
    } catch (const std::exception& e) {
        return Failed(e);
    }
}

HttpResponse RequestHandler::AdShow(const std::map<std::string, std::string>& q) {
    const char* kJson = "application/json";
    // An unknown game is told by the code in the JSON, with status 200, unlike the 404 of the
    // score endpoints.
    if (!games_.count(Get(q, "game"))) return Reply(200, R"({"code":1})", kJson);
    constexpr g::utils::AdSchedule d = g::utils::kDefaultAdSchedule;
    // These defaults are sent as they are when ad.json does not exist. The keys must match the
    // names in the loop below, which overwrites them with the file's values.
    nlohmann::json data = {{"showAdBar", d.showAdBar}, {"showInterstitial", d.showInterstitial}, {"noAdCount", d.noAdCount}};
    const fs::path file = fs::path(dataDir_) / "ad.json";
    std::error_code ec;
    if (fs::exists(file, ec)) {
        auto text = ReadFile(file);
        // With exceptions off, a syntax error gives a discarded value, and an unreadable file
        // gives null. Neither is an object, so both end in the 500 below.
        auto j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        bool good = j.is_object();
        for (const char* k : {"showAdBar", "showInterstitial", "noAdCount"}) {
            if (!good) break;
            auto it = j.find(k);
            // 3.0, "3" and true are not integers here and are refused, as is 3000000000, which
            // would not fit the int read below. One bad key rejects the whole file; keys beyond
            // the three are ignored.
            good = it != j.end() && it->is_number_integer() && *it >= INT32_MIN && *it <= INT32_MAX;
            if (good) data[k] = it->get<int>();
        }
        // A broken file is the studio's mistake: say so rather than send made-up values.
        if (!good) {
            HttpResponse broken = Reply(500, R"({"code":2})", kJson);
            broken.note = "ad.json is not an object of three integers";
            return broken;
        }
    }
    nlohmann::json reply = {{"code", 0}, {"data", data}};
    return Reply(200, reply.dump(), kJson);
}

HttpResponse RequestHandler::MoreGame(const std::string& path) {
    const std::string rest = path.substr(std::string("/moregame/").size());
    // Only plain file names below moregame/ and moregame/icons/: nothing with "..",
    // a backslash, a NUL or a leading dot.
    auto plain = [](const std::string& n) {
        // The slash is not among the allowed characters, so a name stays one level deep, and the
        // test for a leading dot excludes "..".
        if (n.empty() || n[0] == '.' || n.size() > 200) return false;
        for (char c : n)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
        return true;
    };
    const fs::path root = fs::path(dataDir_) / "moregame";
    std::string relative;
    // games.md5 is no file of its own: its reply is computed from the bytes of games.json on each
    // request, so it follows an edited catalogue.
    if (rest == "games.json" || rest == "games.md5") relative = "games.json";
    else if (rest.rfind("icons/", 0) == 0 && plain(rest.substr(6))) relative = rest;
    else return Reply(404, "false not found");
    // A plain name can still be a symlink, so the place it really leads to is checked as well.
    auto file = Inside(root, relative);
    auto bytes = file ? ReadFile(*file) : std::nullopt;
    if (!bytes) return Reply(404, "false not found");
    if (rest == "games.md5") return Reply(200, Md5Hex(*bytes));
    if (rest == "games.json") return Reply(200, std::move(*bytes), "application/json");
    // The comparison is case-sensitive: "a.PNG" is served as application/octet-stream.
    std::string ext = fs::path(relative).extension().string();
    std::string type = ext == ".png" ? "image/png" : (ext == ".jpg" || ext == ".jpeg") ? "image/jpeg" : "application/octet-stream";
    return Reply(200, std::move(*bytes), type);
}

}  // namespace server
