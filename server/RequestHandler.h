// The server's request handling as a plain function of method, path and query.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BoardCache.h"
#include "BoardRoutes.h"
#include "FloodLimiter.h"
#include "ScoreStore.h"

namespace server {

struct HttpRequest {
    std::string method;     // "GET"
    std::string path;       // as sent, still %-encoded: "/score/showuserstats.php"
    std::string query;      // as sent, without "?": "game=Tarnwhistle&period=today"
    std::string client;     // the peer's address
    std::int64_t nowMs = 0; // the time of the request, ms since 1970 UTC
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    // Further header lines, such as the web pages' Content-Security-Policy.
    std::vector<std::pair<std::string, std::string>> headers = {};
    std::string note{};  // for the log only: why a 500 (or another refusal) happened
};

// Thread-safe: the socket layer calls HandleAsync from its worker threads, a fuzz target
// and the tests call Handle, which waits for the same answer.
class RequestHandler {
public:
    using Answer = std::function<void(HttpResponse)>;

    static constexpr int kUploadsPerMinute = 10;
    static constexpr int kBoardSize = 100;

    // `dataDir` holds ad.json and moregame/; `games` are the game names the boards know;
    // each client address and device may try `uploadsPerMinute` uploads in a minute, counted
    // in at most `floodBytes` of memory.
    RequestHandler(ScoreStore& store, std::string dataDir, std::set<std::string> games = {"Tarnwhistle"},
                   int uploadsPerMinute = kUploadsPerMinute,
                   std::size_t floodBytes = FloodLimiter::kDefaultCeilingBytes);

    // Answers every request through `answer` once. An upload is answered when the storage's
    // writer has committed it (or failed), on the writer's thread; the rest before this returns.
    void HandleAsync(const HttpRequest& request, Answer answer);
    HttpResponse Handle(const HttpRequest& request);

    // Decodes a query into its values ("+" is a space, %XX a byte); false on a malformed
    // escape. The first of repeated keys wins.
    static bool ParseQuery(const std::string& query, std::map<std::string, std::string>& out);
    static bool PercentDecode(const std::string& in, bool plusIsSpace, std::string& out);
    // A device string the boards accept: 1 to 128 of [0-9A-Za-z._:-].
    static bool IsPlainDevice(const std::string& device);

    // The flood limiter's own figures (keys, bytes, refusals), for the operator's counters.
    FloodLimiter& flood() { return flood_; }

private:
    // Everything but a stored upload, answered at once.
    HttpResponse Route(const HttpRequest& r, const std::string& path, const std::map<std::string, std::string>& q);
    void AddUserStats(const HttpRequest& r, const std::map<std::string, std::string>& q, Answer answer);
    // Counts an upload's outcome in the shared metrics and hands the reply on.
    static HttpResponse Counted(HttpResponse out);
    HttpResponse ShowUserStats(const HttpRequest& r, const std::map<std::string, std::string>& q);
    HttpResponse Health();
    HttpResponse Rank(const HttpRequest& r, const std::map<std::string, std::string>& q);
    HttpResponse AdShow(const std::map<std::string, std::string>& q);
    HttpResponse MoreGame(const std::string& decodedPath);

    ScoreStore& store_;
    std::string dataDir_;
    std::set<std::string> games_;
    FloodLimiter flood_;
    BoardCache boards_;
    BoardRoutes pages_;
};

}  // namespace server
