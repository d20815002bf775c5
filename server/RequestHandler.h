// The server's request handling as a plain function of method, path and query.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "BoardCache.h"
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
};

// Thread-safe: the socket layer calls Handle from its worker threads, a fuzz target and
// the tests call it directly.
class RequestHandler {
public:
    static constexpr int kUploadsPerMinute = 10;
    static constexpr int kBoardSize = 100;

    // `dataDir` holds ad.json and moregame/; `games` are the game names the boards know.
    RequestHandler(ScoreStore& store, std::string dataDir, std::set<std::string> games = {"Tarnwhistle"});

    HttpResponse Handle(const HttpRequest& request);

    // Decodes a query into its values ("+" is a space, %XX a byte); false on a malformed
    // escape. The first of repeated keys wins.
    static bool ParseQuery(const std::string& query, std::map<std::string, std::string>& out);
    static bool PercentDecode(const std::string& in, bool plusIsSpace, std::string& out);

private:
    HttpResponse AddUserStats(const HttpRequest& r, const std::map<std::string, std::string>& q);
    HttpResponse ShowUserStats(const HttpRequest& r, const std::map<std::string, std::string>& q);
    HttpResponse Rank(const HttpRequest& r, const std::map<std::string, std::string>& q);
    HttpResponse AdShow(const std::map<std::string, std::string>& q);
    HttpResponse MoreGame(const std::string& decodedPath);

    ScoreStore& store_;
    std::string dataDir_;
    std::set<std::string> games_;
    FloodLimiter flood_;
    BoardCache boards_;
};

}  // namespace server
