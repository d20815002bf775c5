// tarnwhistle-load: N loopback clients upload scores and read boards for S seconds, then report.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>


#include "BuildSalts.h"
#include "Md5Hex.h"

using server::Md5Hex;

namespace {


// Runs one thread per client against a score server on this machine, then prints throughput and
// latency. main checks the options and starts the threads, and each thread mixes signed uploads
// with board reads until the deadline passes or the shared request budget is spent. A thread
// writes only to its own Samples, so timings need no lock, and main merges them once all threads
// are joined. The atomic counter issued is the one value the threads change in common.
struct Samples {
    std::vector<double> uploadMs, readMs;
    long errors = 0;
};

// Sorts v in place and picks the element at p times the size, without interpolation: 200 values
// and p 0.99 give index 198. The min keeps the index inside the vector for p up to 1, and an empty
// vector gives 0.
double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

int Usage() {
    std::fprintf(stderr,
                 "usage: tarnwhistle-load --port N [--host 127.0.0.1] [--clients 32] [--seconds 10]\n"
                 "                        [--upload-every 6] [--max-requests 2000000]\n"
                 "  loopback only; each client uploads once every K requests and reads boards otherwise\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    int port = 0, clients = 32, uploadEvery = 6;
    double seconds = 10;
    long maxRequests = 2000000;
    // Options come as name and value pairs, hence the step of 2.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--host") host = v;
        else if (a == "--port") port = std::atoi(v.c_str());
        else if (a == "--clients") clients = std::atoi(v.c_str());
        else if (a == "--seconds") seconds = std::atof(v.c_str());
        else if (a == "--upload-every") uploadEvery = std::atoi(v.c_str());
        else if (a == "--max-requests") maxRequests = std::atol(v.c_str());
        else return Usage();
    }
    // Bounded and loopback only: this tool never loads a machine other than this one.
    if (host != "127.0.0.1" && host != "::1" && host != "localhost") {
        std::fprintf(stderr, "tarnwhistle-load: only loopback addresses (127.0.0.1, ::1)\n");
        return 2;
    }
    // The port has no usable default, so leaving it out ends here. atoi gives 0 for text that is
    // no number, which these ranges refuse too, and the negated test on seconds also refuses NaN.
    if (port <= 0 || port > 65535 || clients < 1 || clients > 256 || !(seconds > 0 && seconds <= 120) ||
        uploadEvery < 1 || maxRequests < 1)
        return Usage();

    std::atomic<long> issued{0};
    // Sized before the threads start and never resized, so the reference each thread takes to its
    // element stays valid.
    std::vector<Samples> samples(static_cast<size_t>(clients));
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const char* periods[] = {"alltime", "today", "last30days"};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client http(host, port);
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);
            http.set_read_timeout(10, 0);
            auto& s = samples[static_cast<size_t>(c)];
            // The deadline is tested first, so a client that is out of time takes nothing from the
            // budget. The atomic post-increment hands out each number once, so at most maxRequests
            // requests are sent in total.
            for (long i = 0; std::chrono::steady_clock::now() < end && issued++ < maxRequests; ++i) {
                bool upload = i % uploadEvery == 0;
                std::string target;
                if (upload) {
                    // A new device every 10 uploads keeps each under the flood limit.
                    std::string name = "load" + std::to_string(c), score = std::to_string((i * 7919 + c) % 100000);
                    // With uploadEvery 6, uploads fall on i = 0, 6, ... 54 for device suffix 0,
                    // and i = 60 starts suffix 1.
                    std::string device = "load-" + std::to_string(c) + "-" + std::to_string(i / uploadEvery / 10);
                    target = "/score/adduserstats.php?game=Tarnwhistle&name=" + name + "&score=" + score +
                             "&ver=1.0&device=" + device + "&hash=" +
                             Md5Hex(name + score + build_salts::kPostSalt + "1.0" + device);
                } else {
                    // With uploadEvery 6, i = 1 to 5 reads today, last30days, alltime, today,
                    // last30days.
                    target = std::string("/score/showuserstats.php?game=Tarnwhistle&period=") + periods[i % 3];
                }
                auto t0 = std::chrono::steady_clock::now();
                auto r = http.Get(target.c_str());
                double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                // A null result means that no reply arrived, so it is tested before the status.
                // Failed requests still add their time to the samples.
                if (!r || r->status != 200 || r->body.rfind("true01", 0) != 0) ++s.errors;
                (upload ? s.uploadMs : s.readMs).push_back(ms);
            }
        });
    }
    auto start = std::chrono::steady_clock::now();
    for (auto& t : threads) t.join();
    // The deadline is checked only between requests, so the wall time can exceed the requested
    // seconds by the last replies; the rates divide by this measured time.
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Samples all;
    for (auto& s : samples) {
        all.uploadMs.insert(all.uploadMs.end(), s.uploadMs.begin(), s.uploadMs.end());
        all.readMs.insert(all.readMs.end(), s.readMs.begin(), s.readMs.end());
        all.errors += s.errors;
    }
    std::printf("clients %d, %.1f s, errors %ld\n", clients, wall, all.errors);
    std::printf("uploads %8zu  %8.0f/s  p50 %.2f ms  p99 %.2f ms\n", all.uploadMs.size(),
                static_cast<double>(all.uploadMs.size()) / wall, Percentile(all.uploadMs, 0.5), Percentile(all.uploadMs, 0.99));
    std::printf("reads   %8zu  %8.0f/s  p50 %.2f ms  p99 %.2f ms\n", all.readMs.size(),
                static_cast<double>(all.readMs.size()) / wall, Percentile(all.readMs, 0.5), Percentile(all.readMs, 0.99));
    // Scripts can tell a clean run (0) from one with failed requests (1) and from refused options
    // (2).
    return all.errors == 0 ? 0 : 1;
}
