// tarnwhistle-server's HTTP layer through the real binary on loopback: slow, idle, oversized,
// pipelined and smuggled requests, HEAD, the log, the trusted proxy, /metrics and the
// command line an operator meets.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include "engine/net/Url.h"
#include "support/LoopbackSocket.h"
#include "support/ServerProcess.h"
#include "support/TestEngine.h"
#include "util/ScoreWire.h"

namespace {

using testing_support::LoopbackSocket;
using testing_support::ParseReplies;
using testing_support::ServerProcess;
namespace fs = std::filesystem;

std::string UploadTarget(const std::string& name, int score, const std::string& device) {
    namespace wire = g::utils::score_wire;
    return std::string(wire::kUploadPath) + "?" +
           wire::UploadQuery({"Tarnwhistle", name, std::to_string(score), "1.0", device}, eng::Url::Escape);
}

std::string Get(const std::string& target, const std::string& extra = "") {
    return "GET " + target + " HTTP/1.1\r\nHost: t\r\n" + extra + "\r\n";
}

// Peak and current resident memory of a process, in KiB.
std::map<std::string, long> Memory(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::map<std::string, long> out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0 || line.rfind("VmRSS:", 0) == 0) out[line.substr(0, 5)] = std::stol(line.substr(6));
    return out;
}

void RaiseOwnDescriptorLimit() {
    rlimit r{};
    getrlimit(RLIMIT_NOFILE, &r);
    r.rlim_cur = r.rlim_max;
    setrlimit(RLIMIT_NOFILE, &r);
}

class HttpLayerTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir.path() + "/data/moregame/icons"); }
    void Start(std::vector<std::string> extra = {}) {
        server = std::make_unique<ServerProcess>(db(), dir.path() + "/data", extra, log());
        ASSERT_GT(server->port(), 0);
    }
    std::string db() const { return "sqlite:" + dir.path() + "/scores.db"; }
    std::string log() const { return dir.path() + "/server.log"; }
    std::string LogText() const {
        std::ifstream in(log(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // One request on a connection of its own: the replies until the server closes (2 s at most).
    std::vector<testing_support::HttpReply> Exchange(const std::string& bytes, const char* from = "127.0.0.1") {
        LoopbackSocket s(server->port(), from);
        s.Send(bytes);
        return ParseReplies(s.ReadAll(2000), bytes.rfind("HEAD", 0) != 0);
    }
    int Status(const std::string& bytes, const char* from = "127.0.0.1") {
        auto r = Exchange(bytes, from);
        return r.empty() ? 0 : r[0].status;
    }
    std::string Board() {
        auto r = Exchange(Get("/score/showuserstats.php?game=Tarnwhistle&period=alltime", "Connection: close\r\n"));
        return r.empty() ? "" : r[0].body;
    }

    testing_support::TempFolder dir;
    std::unique_ptr<ServerProcess> server;
};

TEST_F(HttpLayerTest, ANormalRequestIsAnsweredBeside400SlowAnd2000IdleConnections) {
    RaiseOwnDescriptorLimit();
    Start();
    // Spread over addresses so that the cap per client address stays out of the way.
    std::vector<std::unique_ptr<LoopbackSocket>> idle, slow;
    for (int i = 0; i < 2000; ++i) {
        const std::string from = "127.0.1." + std::to_string(1 + i / 50);
        idle.push_back(std::make_unique<LoopbackSocket>(server->port(), from.c_str()));
        ASSERT_TRUE(idle.back()->connected()) << i;
    }
    for (int i = 0; i < 400; ++i) {
        const std::string from = "127.0.2." + std::to_string(1 + i / 50);
        slow.push_back(std::make_unique<LoopbackSocket>(server->port(), from.c_str()));
        ASSERT_TRUE(slow.back()->connected()) << i;
        slow.back()->Send("GET /health HTTP/1.1\r\nX-Slow: ");
    }
    std::jthread drip([&](std::stop_token stop) {  // one more header byte on each slow connection every 300 ms
        while (!stop.stop_requested()) {
            for (auto& s : slow) s->Send("a");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        LoopbackSocket player(server->port());
        player.Send(Get("/health", "Connection: close\r\n"));
        const auto replies = ParseReplies(player.ReadAll(3000));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_EQ(replies.size(), 1u) << round;
        EXPECT_EQ(replies[0].body, "ok\n");
        // The aim is one second; the margin is for a machine busy with builds.
        EXPECT_LT(seconds, 2.0) << round;
    }
}

TEST_F(HttpLayerTest, SlowHeadsAndIdleConnectionsAreCutAtTheirDeadlines) {
    Start({"--head-timeout=1", "--idle-timeout", "1"});
    auto timeToClose = [](LoopbackSocket& s, const char* drip) {
        const auto start = std::chrono::steady_clock::now();
        std::string got;
        for (int i = 0; i < 40 && !s.closed(); ++i) {  // 8 s at most
            if (drip) s.Send(drip);
            got += s.ReadAll(200);
        }
        return std::make_pair(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), got);
    };
    {  // a head dripped a byte every 200 ms never completes: cut at its deadline with 408
        LoopbackSocket s(server->port());
        s.Send("GET /health HTTP/1.1\r\nX-Drip: ");
        auto [seconds, got] = timeToClose(s, "a");
        EXPECT_TRUE(s.closed());
        EXPECT_LT(seconds, 4.0);
        EXPECT_EQ(got.rfind("HTTP/1.1 408", 0), 0u) << got;
    }
    {  // a kept-alive connection is closed when idle, after its answered request
        LoopbackSocket s(server->port());
        s.Send(Get("/health"));
        auto [seconds, got] = timeToClose(s, nullptr);
        EXPECT_TRUE(s.closed());
        EXPECT_LT(seconds, 4.0);
        EXPECT_EQ(ParseReplies(got).size(), 1u);
    }
    {  // a connection that never says anything
        LoopbackSocket s(server->port());
        auto [seconds, got] = timeToClose(s, nullptr);
        EXPECT_TRUE(s.closed());
        EXPECT_LT(seconds, 4.0);
        EXPECT_EQ(got, "");
    }
}

TEST_F(HttpLayerTest, ConnectionsPerClientAddressAreCapped) {
    Start({"--max-connections-per-client", "8"});
    std::vector<std::unique_ptr<LoopbackSocket>> held;
    for (int i = 0; i < 8; ++i) held.push_back(std::make_unique<LoopbackSocket>(server->port(), "127.0.3.1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    LoopbackSocket ninth(server->port(), "127.0.3.1");
    ninth.Send(Get("/health"));
    EXPECT_EQ(ninth.ReadAll(2000), "");
    EXPECT_TRUE(ninth.closed());
    EXPECT_EQ(Status(Get("/health", "Connection: close\r\n"), "127.0.3.2"), 200);
    held.pop_back();  // one given back makes room again
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Status(Get("/health", "Connection: close\r\n"), "127.0.3.1"), 200);
    EXPECT_NE(LogText().find("127.0.3.1 - - 503"), std::string::npos) << LogText();
    held.clear();
    // And all connections together, whatever their addresses.
    server = std::make_unique<ServerProcess>(db(), dir.path() + "/data", std::vector<std::string>{"--max-connections=4"});
    for (int i = 0; i < 4; ++i)
        held.push_back(std::make_unique<LoopbackSocket>(server->port(), ("127.0.4." + std::to_string(i + 1)).c_str()));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    LoopbackSocket fifth(server->port(), "127.0.4.9");
    fifth.Send(Get("/health"));
    EXPECT_EQ(fifth.ReadAll(2000), "");
    EXPECT_TRUE(fifth.closed());
}

TEST_F(HttpLayerTest, HeadsOverTheirLimitsAndBodiesAreRefusedAndMemoryStaysSmall) {
    Start();
    auto lines = [](int n) {
        std::string h;
        for (int i = 0; i < n; ++i) h += "X-H" + std::to_string(i) + ": v\r\n";
        return h;
    };
    // Host is one line: 99 more make 100.
    EXPECT_EQ(Status(Get("/health", lines(99))), 200);
    EXPECT_EQ(Status(Get("/health", lines(100))), 431);
    EXPECT_EQ(Status(Get("/health", "X-Long: " + std::string(15000, 'a') + "\r\n")), 200);
    EXPECT_EQ(Status(Get("/health", "X-Long: " + std::string(17000, 'a') + "\r\n")), 431);

    const std::size_t kGiB = std::size_t(1) << 30;
    const std::string fill(1 << 20, 'x');
    struct Case {
        const char* what;
        std::string head, fill;
        std::size_t total;
        int status;
    } cases[] = {
        {"a POST of 1 GiB", "POST /score/adduserstats.php HTTP/1.1\r\nHost: t\r\nContent-Length: 1073741824\r\n\r\n", fill, kGiB, 405},
        {"a GET with 1 GiB", "GET /health HTTP/1.1\r\nHost: t\r\nContent-Length: 1073741824\r\n\r\n", fill, kGiB, 413},
        {"a chunked GET", "GET /health HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n", "100000\r\n" + fill + "\r\n", kGiB, 413},
        {"two million header lines", "GET /health HTTP/1.1\r\nHost: t\r\n", [] {
             std::string h;
             while (h.size() < (1 << 20)) h += "X-A: b\r\n";
             return h;
         }(), 16u << 20, 431},
    };
    for (const auto& c : cases) {
        LoopbackSocket s(server->port());
        std::size_t sent = 0;
        const auto replies = ParseReplies(s.Stream(c.head, c.fill, c.total, 20000, &sent));
        EXPECT_EQ(replies.size(), 1u) << c.what;
        if (!replies.empty()) {
            EXPECT_EQ(replies[0].status, c.status) << c.what;
            EXPECT_NE(replies[0].head.find("Connection: close"), std::string::npos) << c.what;
        }
        EXPECT_TRUE(s.closed()) << c.what;
        // What the socket buffers and the server's short drain after its reply take.
        EXPECT_LT(sent, c.total / 2) << c.what << ": the server read what it refused";
    }
    const auto memory = Memory(server->pid());
    // The server holds a few MiB of its own; a body or a head kept would be hundreds.
    EXPECT_LT(memory.at("VmHWM"), 64 * 1024) << "KiB";
    EXPECT_LT(memory.at("VmRSS"), 64 * 1024) << "KiB";
    EXPECT_EQ(Status(Get("/health", "Connection: close\r\n")), 200);
}

TEST_F(HttpLayerTest, PipelinedRequestsAreAnsweredInOrder) {
    Start();
    std::string requests;
    for (int i = 0; i < 20; ++i) {
        std::ofstream(dir.path() + "/data/moregame/icons/i" + std::to_string(i) + ".png") << "icon" << i;
        requests += Get("/moregame/icons/i" + std::to_string(i) + ".png", i == 19 ? "Connection: close\r\n" : "");
    }
    LoopbackSocket s(server->port());
    s.Send(requests);
    const auto replies = ParseReplies(s.ReadAll(5000));
    ASSERT_EQ(replies.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(replies[i].status, 200) << i;
        EXPECT_EQ(replies[i].body, "icon" + std::to_string(i)) << i;
    }
    EXPECT_TRUE(s.closed());
}

TEST_F(HttpLayerTest, NoRequestIsTakenFromInsideAnotherOnesBody) {
    Start();
    const std::string inner = Get(UploadTarget("Smuggled", 999, "desync"));
    auto withBody = [&](const std::string& head, std::size_t at) {
        std::string body(at, 'p');
        body += inner;
        body += std::string(64, 'q');
        return head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body + Get("/health");
    };
    const std::string post = "POST /ad/show.php HTTP/1.1\r\nHost: t\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        int status;
    } cases[] = {
        // The inner request starts at byte 4,096 of the stream.
        {"a POST with a body", withBody(post, 4096 - (post.size() + 26)), 405},
        {"a GET with a body", withBody("GET /health HTTP/1.1\r\nHost: t\r\n", 10), 413},
        {"a chunked GET", "GET /health HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n" +
                              [&] { char n[16]; std::snprintf(n, sizeof n, "%zx", inner.size()); return std::string(n); }() +
                              "\r\n" + inner + "\r\n0\r\n\r\n", 413},
        {"both a length and chunks", "GET /health HTTP/1.1\r\nHost: t\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + inner, 400},
        {"two lengths", "GET /health HTTP/1.1\r\nHost: t\r\nContent-Length: 0\r\nContent-Length: 80\r\n\r\n" + inner, 400},
    };
    for (const auto& c : cases) {
        const auto replies = Exchange(c.bytes);
        ASSERT_EQ(replies.size(), 1u) << c.what;
        EXPECT_EQ(replies[0].status, c.status) << c.what;
    }
    EXPECT_EQ(Board(), "true01");
    // The smuggled upload itself is sound: sent plainly, it is stored.
    EXPECT_EQ(Exchange(Get(UploadTarget("Smuggled", 999, "desync"), "Connection: close\r\n")).at(0).body, "true01");
    EXPECT_EQ(Board(), "true01Smuggled#999");
}

TEST_F(HttpLayerTest, HeadOnAnUploadStoresNothing) {
    Start();
    const auto head = Exchange("HEAD " + UploadTarget("Headless", 5, "head1") + " HTTP/1.1\r\nHost: t\r\n\r\n");
    ASSERT_EQ(head.size(), 1u);
    EXPECT_EQ(head[0].status, 405);
    EXPECT_NE(head[0].head.find("Allow: GET"), std::string::npos);
    EXPECT_EQ(Board(), "true01");
    EXPECT_EQ(Exchange(Get(UploadTarget("Headless", 5, "head1"), "Connection: close\r\n")).at(0).body, "true01");
    EXPECT_EQ(Board(), "true01Headless#5");
    // HEAD elsewhere still answers the headers of the GET without its body.
    LoopbackSocket s(server->port());
    s.Send("HEAD /health HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
    const std::string got = s.ReadAll(2000);
    EXPECT_EQ(got.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_NE(got.find("Content-Length: 3\r\n"), std::string::npos);
    EXPECT_EQ(got.substr(got.size() - 4), "\r\n\r\n");
}

TEST_F(HttpLayerTest, LogLinesHaveTheirFieldsAndEscapeControlBytes) {
    Start();
    std::ofstream(dir.path() + "/data/ad.json") << "{broken";
    EXPECT_EQ(Status(Get("/health", "Connection: close\r\n")), 200);
    EXPECT_EQ(Status(Get("/a\x9b" "31mX\xc2\x9b" "2J", "Connection: close\r\n")), 404);
    EXPECT_EQ(Status("GET /\x1b[2J\x07 HTTP/1.1\r\nHost: t\r\n\r\n"), 400);
    EXPECT_EQ(Status(Get("/health", std::string(100, 'X') + ": " + std::string(17000, 'a') + "\r\n")), 431);
    EXPECT_EQ(Status(Get("/ad/show.php?game=Tarnwhistle", "Connection: close\r\n")), 500);
    server->Stop();
    const std::string text = LogText();
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.find('\x9b'), std::string::npos);
    EXPECT_EQ(text.find('\x07'), std::string::npos);
    const std::string time = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)";
    const std::string ms = R"( \d+\.\d\d ms)";
    for (const std::string& pattern : {
             time + " 127\\.0\\.0\\.1 GET /health 200" + ms,
             time + R"( 127\.0\.0\.1 GET /a\\x9b31mX\\xc2\\x9b2J 404)" + ms,
             time + R"( 127\.0\.0\.1 - GET /\\x1b\[2J\\x07 HTTP/1\.1 400)" + ms + R"( \(malformed request: .*\))",
             time + " 127\\.0\\.0\\.1 GET /health 431" + ms + " \\(request head over 16384 bytes\\)",
             time + " 127\\.0\\.0\\.1 GET /ad/show\\.php 500" + ms + " \\(ad\\.json .*\\)",
         }) {
        EXPECT_TRUE(std::regex_search(text, std::regex("(^|\n)" + pattern + "\n"))) << pattern << "\n" << text;
    }
}

TEST_F(HttpLayerTest, TheClientBehindATrustedProxyIsTheLastForwardedAddress) {
    Start({"--trusted-proxy=127.0.0.1"});
    auto upload = [&](const char* from, const std::string& forwarded, int score) {
        const std::string headers = "X-Forwarded-For: " + forwarded + "\r\nConnection: close\r\n";
        return Exchange(Get(UploadTarget("Pat", score, "proxied"), headers), from).at(0).status;
    };
    // Ten a minute for one client and device: the eleventh from the same client is refused,
    // another client behind the same proxy is not.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(upload("127.0.0.1", "198.51.100.1, 203.0.113.7", i), 200) << i;
    EXPECT_EQ(upload("127.0.0.1", "203.0.113.7", 50), 429);
    EXPECT_EQ(upload("127.0.0.1", "203.0.113.9", 51), 200);
    // A proxy that adds a line of its own: the last line counts, not the client's.
    EXPECT_EQ(Status(Get("/health", "X-Forwarded-For: 203.0.113.30\r\nX-Forwarded-For: 203.0.113.31\r\nConnection: close\r\n")), 200);
    // From elsewhere the header is the client's own word, and ignored.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(upload("127.0.0.2", "203.0.113.20", 60 + i), 200) << i;
    EXPECT_EQ(upload("127.0.0.2", "203.0.113.21", 70), 429);
    server->Stop();
    const std::string text = LogText();
    EXPECT_NE(text.find(" 203.0.113.7 GET /score/adduserstats.php 200"), std::string::npos) << text;
    EXPECT_NE(text.find(" 203.0.113.9 GET /score/adduserstats.php 200"), std::string::npos);
    EXPECT_NE(text.find(" 127.0.0.2 GET /score/adduserstats.php 429"), std::string::npos);
    EXPECT_NE(text.find(" 203.0.113.31 GET /health 200"), std::string::npos);
    EXPECT_EQ(text.find("203.0.113.30"), std::string::npos);
    EXPECT_EQ(text.find("203.0.113.2"), std::string::npos);
    EXPECT_EQ(text.find("198.51.100.1"), std::string::npos);
}

TEST_F(HttpLayerTest, MetricsAreInThePrometheusTextFormat) {
    Start();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Status(Get("/health", "Connection: close\r\n")), 200);
    EXPECT_EQ(Status(Get("/nowhere/" + std::to_string(1), "Connection: close\r\n")), 404);
    // Uploads: two stored, one with a device the boards refuse, then the flood limit.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Status(Get(UploadTarget("Mo", 10 + i, "counted"), "Connection: close\r\n")), 200);
    EXPECT_EQ(Status(Get(UploadTarget("Mo", 5, "bad%09device"), "Connection: close\r\n")), 400);
    for (int i = 0; i < 9; ++i) Status(Get(UploadTarget("Mo", 20 + i, "counted"), "Connection: close\r\n"));
    LoopbackSocket held(server->port());  // one connection open while the metrics are read
    const auto replies = Exchange(Get("/metrics", "Connection: close\r\n"));
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_EQ(replies[0].status, 200);
    EXPECT_NE(replies[0].head.find("Content-Type: text/plain; version=0.0.4"), std::string::npos);
    const std::regex help(R"(# HELP ([a-zA-Z_:][a-zA-Z0-9_:]*) .+)"), type(R"(# TYPE ([a-zA-Z_:][a-zA-Z0-9_:]*) (counter|gauge|histogram))");
    const std::regex sample(R"(([a-zA-Z_:][a-zA-Z0-9_:]*)(\{([a-zA-Z_][a-zA-Z0-9_]*="([^"\\]|\\.)*",?)*\})? (-?[0-9.e+-]+|\+Inf|NaN))");
    std::map<std::string, std::string> types;
    std::map<std::string, double> values;
    std::istringstream in(replies[0].body);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, type)) {
            types[m[1]] = m[2];
        } else if (std::regex_match(line, m, sample)) {
            std::string family = m[1];
            for (const char* suffix : {"_bucket", "_sum", "_count"})
                if (!types.count(family) && family.size() > std::strlen(suffix) &&
                    family.compare(family.size() - std::strlen(suffix), std::string::npos, suffix) == 0)
                    family.resize(family.size() - std::strlen(suffix));
            EXPECT_TRUE(types.count(family)) << "a sample before its TYPE: " << line;
            values[line.substr(0, line.rfind(' '))] = std::stod(line.substr(line.rfind(' ') + 1));
        } else {
            EXPECT_TRUE(std::regex_match(line, help)) << "not a metrics line: " << line;
        }
    }
    EXPECT_GE(values[R"(tarnwhistle_http_requests_total{path="/health",status="200"})"], 3);
    EXPECT_GE(values[R"(tarnwhistle_http_requests_total{path="other",status="404"})"], 1);
    EXPECT_GE(values["tarnwhistle_http_open_connections"], 2);
    const std::string h = "tarnwhistle_http_request_duration_seconds";
    EXPECT_EQ(types[h], "histogram");
    // Buckets in the order written: cumulative, the last one +Inf and equal to the count.
    std::vector<std::pair<std::string, double>> buckets;
    std::istringstream again(replies[0].body);
    for (std::string line; std::getline(again, line);)
        if (line.rfind(h + "_bucket", 0) == 0) buckets.emplace_back(line, std::stod(line.substr(line.rfind(' ') + 1)));
    ASSERT_GT(buckets.size(), 5u);
    for (std::size_t i = 1; i < buckets.size(); ++i) EXPECT_GE(buckets[i].second, buckets[i - 1].second) << buckets[i].first;
    EXPECT_NE(buckets.back().first.find("le=\"+Inf\""), std::string::npos);
    EXPECT_EQ(buckets.back().second, values[h + "_count"]);
    EXPECT_GE(values[h + "_count"], 4);
    for (const char* hook : {"tarnwhistle_uploads_stored_total", "tarnwhistle_uploads_refused_total",
                             "tarnwhistle_flood_refusals_total", "tarnwhistle_storage_errors_total", "tarnwhistle_sqlite_wal_bytes"})
        EXPECT_TRUE(types.count(hook)) << hook;
    EXPECT_GE(values["tarnwhistle_uploads_stored_total"], 2);
    EXPECT_EQ(values[R"(tarnwhistle_uploads_refused_total{reason="bad device"})"], 1);
    EXPECT_GE(values["tarnwhistle_flood_refusals_total"], 1);
    EXPECT_GT(values["tarnwhistle_sqlite_wal_bytes"], 0);
}

// The binary run as an operator runs it: status and what it printed.
std::pair<int, std::string> RunServer(const std::string& args) {
    // Bounded: a server that starts where it should not is stopped after 10 s.
    const std::string command = "timeout 10 " + std::string(TW_SERVER_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST_F(HttpLayerTest, TheCommandLineAsAnOperatorMeetsIt) {
    Start();
    const std::string data = " --data " + dir.path() + "/data";
    auto [taken, takenText] = RunServer("--port " + std::to_string(server->port()) + " --db sqlite:" + dir.path() + "/b.db" + data);
    EXPECT_NE(taken, 0);
    EXPECT_NE(takenText.find("address in use"), std::string::npos) << takenText;
    EXPECT_EQ(Status(Get("/health", "Connection: close\r\n")), 200);  // the first one still serves

    auto [missing, missingText] = RunServer("--port 0 --db sqlite:" + dir.path() + "/c.db --data " + dir.path() + "/nope");
    EXPECT_NE(missing, 0);
    EXPECT_NE(missingText.find("nope"), std::string::npos) << missingText;
    EXPECT_FALSE(fs::exists(dir.path() + "/c.db"));

    auto [version, versionText] = RunServer("--version");
    EXPECT_EQ(version, 0);
    EXPECT_EQ(versionText.rfind("tarnwhistle-server ", 0), 0u) << versionText;
    auto [help, helpText] = RunServer("--help");
    EXPECT_EQ(help, 0);
    for (const char* option : {"--port", "--listen", "--db", "--data", "--threads", "--quiet", "--trusted-proxy",
                               "--max-connections-per-client", "--head-timeout", "--idle-timeout"})
        EXPECT_NE(helpText.find(option), std::string::npos) << option;
    EXPECT_EQ(helpText.find("--fixed-reply"), std::string::npos);
    auto [bad, badText] = RunServer("--port=70000 --db=sqlite:x.db" + data);
    EXPECT_EQ(bad, 2);
    EXPECT_NE(badText.find("--port"), std::string::npos) << badText;
    auto [proxy, proxyText] = RunServer("--trusted-proxy=proxy.example --db=sqlite:x.db" + data);
    EXPECT_EQ(proxy, 2);
    // The last of a repeated option wins, as scripts/serve relies on.
    ServerProcess repeated("sqlite:" + dir.path() + "/d.db", dir.path() + "/data", {"--port=0", "--threads=2"});
    EXPECT_GT(repeated.port(), 0);
}

}  // namespace
