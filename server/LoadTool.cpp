// tarnwhistle-load: N loopback clients upload scores and read boards for S seconds, then report.
#include <httplib.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "util/ScoreWire.h"

namespace wire = g::utils::score_wire;

namespace {

// One client thread's results. Each thread writes only its own element, so the fields need no
// lock, and main reads them only after the threads are joined.
struct Samples {
    std::vector<double> uploadMs, readMs;  // answered as asked: "true01"
    // Only the number of failures is kept; how long a failed request took enters no percentile.
    long refusedUploads = 0, failedReads = 0;
};

// Sorts `v` in place and picks the element at index p * size, rounded down, without interpolating.
// Ten values with p = 0.5 give index 5, the sixth smallest; fifty with p = 0.99 give 49, the
// largest. The cap at size - 1 keeps p = 1 inside the vector, and an empty one reports 0.
double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// Eight hex digits of its own for each run, so devices from an earlier run (still counted
// by the server's flood limit for a minute) are never used again.
std::string RunId() {
    std::random_device rd;
    char id[16];
    std::snprintf(id, sizeof id, "%08x", rd());
    return id;
}

// The load's names are letters and digits, which the game's escaping leaves as they are.
std::string Verbatim(std::string_view text) { return std::string(text); }

}  // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    int port = 0, clients = 32, uploadEvery = 6;
    double seconds = 10;
    long maxRequests = 2000000;
    CLI::App app{"tarnwhistle-load: loopback clients upload scores and read boards, then report rates and latency.\n"
                 "Each client uploads once every K requests and reads boards otherwise; only answers \"true01\"\n"
                 "count in the rates, anything else is an error (exit status 1)."};
    app.add_option("--port", port, "the server's port")->required()->check(CLI::Range(1, 65535));
    app.add_option("--host", host, "127.0.0.1, ::1 or localhost only")->capture_default_str();
    app.add_option("--clients", clients, "clients at once (at most 256)")->capture_default_str()->check(CLI::Range(1, 256));
    app.add_option("--seconds", seconds, "how long (at most 120)")->capture_default_str()->check(CLI::Range(0.001, 120.0));
    // The positive check matters beyond tidiness: the client loop divides by this value and takes
    // a remainder with it, so 0 must never get through.
    app.add_option("--upload-every", uploadEvery, "one upload every K requests of a client")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--max-requests", maxRequests, "stop after this many requests")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.set_version_flag("--version", std::string("tarnwhistle-load 1.1"));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version exit 0; a bad command line exits 2.
        return e.get_exit_code() == 0 ? app.exit(e) : (app.exit(e), 2);
    }
    // Bounded and loopback only: this tool never loads a machine other than this one.
    if (host != "127.0.0.1" && host != "::1" && host != "localhost") {
        std::fprintf(stderr, "tarnwhistle-load: only loopback addresses (127.0.0.1, ::1)\n");
        return 2;
    }

    const std::string run = RunId();
    // Shared by all the clients, so --max-requests limits the whole run and not each client.
    std::atomic<long> issued{0};
    // Sized in full before any thread starts: the threads hold references to their elements, which
    // growing the vector would invalidate.
    std::vector<Samples> samples(static_cast<size_t>(clients));
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const char* const periods[] = {wire::kAllTime, wire::kToday, wire::kLast30Days};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        // `c` is captured by value because the loop goes on changing it; the rest is captured by
        // reference and outlives the threads, which main joins before it returns.
        threads.emplace_back([&, c] {
            // A client object for each thread, so the threads share no connection and none waits
            // for another's answer.
            httplib::Client http(host, port);
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);
            http.set_read_timeout(10, 0);
            auto& s = samples[static_cast<size_t>(c)];
            // The time is checked first, so a client that is out of time takes no number from
            // `issued`. The increment hands each caller a different old value, so exactly the
            // numbers 0 to maxRequests - 1 lead to a request, however the threads interleave. A
            // request already sent when time runs out is still finished and counted.
            for (long i = 0; std::chrono::steady_clock::now() < end && issued++ < maxRequests; ++i) {
                // The first request of a client is an upload; with K = 6 the uploads are i = 0, 6,
                // 12 and so on.
                bool upload = i % uploadEvery == 0;
                std::string target;
                if (upload) {
                    // A new device every 10 uploads keeps each under the default flood limit.
                    std::string name = "load" + std::to_string(c), score = std::to_string((i * 7919 + c) % 100000);
                    // With K = 6, the uploads at i = 0 to 54 give 0 for the last part and i = 60
                    // gives 60 / 6 / 10 = 1. The client number keeps two threads from sharing a
                    // device.
                    std::string device = "load-" + run + "-" + std::to_string(c) + "-" + std::to_string(i / uploadEvery / 10);
                    target = std::string(wire::kUploadPath) + "?" +
                             wire::UploadQuery({"Tarnwhistle", name, score, "1.0", device}, Verbatim);
                } else {
                    // With K = 6 the reads fall on i = 1 to 5 and take periods 1, 2, 0, 1, 2.
                    target = std::string(wire::kTablePath) + "?game=Tarnwhistle&period=" + periods[i % 3];
                }
                // The clock starts once the target is built, so only the HTTP exchange is
                // measured.
                auto t0 = std::chrono::steady_clock::now();
                auto r = http.Get(target.c_str());
                double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                // `r` is false when no answer came at all, so it is tested before the status.
                // Searching backwards from position 0 can match only at the start of the body,
                // which makes this a prefix test.
                const bool good = r && r->status == 200 && r->body.rfind("true01", 0) == 0;
                if (good) (upload ? s.uploadMs : s.readMs).push_back(ms);
                else ++(upload ? s.refusedUploads : s.failedReads);
            }
        });
    }
    auto start = std::chrono::steady_clock::now();
    // Joining comes before any sample is read; it is what makes the threads' writes visible here.
    for (auto& t : threads) t.join();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The samples are pooled before the percentiles are taken, since percentiles of single clients
    // could not be combined into one for the whole run.
    Samples all;
    for (auto& s : samples) {
        all.uploadMs.insert(all.uploadMs.end(), s.uploadMs.begin(), s.uploadMs.end());
        all.readMs.insert(all.readMs.end(), s.readMs.begin(), s.readMs.end());
        all.refusedUploads += s.refusedUploads;
        all.failedReads += s.failedReads;
    }
    const long errors = all.refusedUploads + all.failedReads;
    std::printf("clients %d, %.1f s, errors %ld (uploads refused %ld, reads failed %ld)\n", clients, wall, errors,
                all.refusedUploads, all.failedReads);
    // Percentile reorders the vector but leaves its size alone, so the order in which these
    // arguments are evaluated does not change the line.
    std::printf("uploads %8zu  %8.0f/s  p50 %.2f ms  p99 %.2f ms\n", all.uploadMs.size(),
                static_cast<double>(all.uploadMs.size()) / wall, Percentile(all.uploadMs, 0.5), Percentile(all.uploadMs, 0.99));
    std::printf("reads   %8zu  %8.0f/s  p50 %.2f ms  p99 %.2f ms\n", all.readMs.size(),
                static_cast<double>(all.readMs.size()) / wall, Percentile(all.readMs, 0.5), Percentile(all.readMs, 0.99));
    return errors == 0 ? 0 : 1;
}
