// Benchmark runs: frames and wall time per phase, percentiles of frame times.
#include "autoplay/Benchmark.h"

#include <sys/resource.h>
#include <thread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "actors/Control2D.h"
#include "autoplay/AutoPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/MainControl.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Stats {
    double min = 0, median = 0, p99 = 0, max = 0;
};

Stats Summarise(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))]; };
    s.min = v.front();
    s.median = at(0.5);
    s.p99 = at(0.99);
    s.max = v.back();
    return s;
}

long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Starts a hand-made level of the given size through the flow controller, as the
// create-maze dialog would, and runs frames until the level is ready.
struct BuildResult {
    long frames = 0;
    double totalMs = 0;
    double finishMs = 0;
};

BuildResult Build(eng::Engine& engine, MainControl& flow, const std::function<void()>& frame, int size, int zombies) {
    flow.handMade = true;
    flow.mazeSizeSet = size;
    flow.zombieCountSet = zombies;
    flow.flaresCountSet = 2;
    flow.markCountSet = 3;
    flow.keySet = true;
    flow.SetMode(FlowMode::Menu);
    BuildResult r;
    size_t logFrom = eng::Log::Lines().size();
    auto start = Clock::now();
    flow.StartCoroutine(flow.PlayGame(), "PlayGame");
    double slowest = 0;
    while (eng::Log::Find("game ready!", logFrom) < 0 && r.frames < 100000) {
        auto t0 = Clock::now();
        frame();
        slowest = Ms(Clock::now() - t0);
        ++r.frames;
    }
    r.totalMs = Ms(Clock::now() - start);
    // The finish runs in the last frame of the build.
    r.finishMs = slowest;
    return r;
}

}  // namespace

int Benchmark::Run(eng::Engine& engine, const std::function<void()>& frame, bool drawing) {
    eng::Log::SetEcho(false);
    eng::GameObject* cam = engine.scene().FindWithTag("MainCamera");
    MainControl* flow = cam ? cam->GetComponent<MainControl>() : nullptr;
    Control2D* control = cam ? cam->GetComponent<Control2D>() : nullptr;
    if (!flow || !control) {
        std::fprintf(stderr, "benchmark: the scene has no flow controller\n");
        return 1;
    }
    for (int i = 0; i < 5; ++i) frame();

    std::printf("Tarnwhistle benchmark (%s), %u cores\n", drawing ? "drawing" : "headless, no drawing",
                std::thread::hardware_concurrency());
    std::printf("%-28s %10s %12s %14s\n", "maze", "frames", "total ms", "finish ms");
    for (int size : {6, 30, 60}) {
        BuildResult r = Build(engine, *flow, frame, size, 0);
        std::printf("%-28s %10ld %12.1f %14.2f\n", ("carve and finish " + std::to_string(size) + " x " + std::to_string(size)).c_str(),
                    r.frames, r.totalMs, r.finishMs);
        flow->SetMode(FlowMode::Play);
        flow->ClearMaze(false);
        for (int i = 0; i < 3; ++i) frame();
    }

    // Play at the largest size with 19 zombies while the bot walks for a minute.
    Build(engine, *flow, frame, 60, 19);
    auto* bot = engine.scene().CreateObject("AutoPlayer")->AddComponent<AutoPlayer>();
    bot->levelTimeout = 1e9f;
    std::vector<double> times;
    double start = eng::Time::timeAsDouble();
    while (eng::Time::timeAsDouble() - start < 60.0) {
        auto t0 = Clock::now();
        frame();
        times.push_back(Ms(Clock::now() - t0));
    }
    Stats s = Summarise(times);
    std::printf("\nplay at 60 x 60, 19 zombies, 60 s of game time (%zu frames), ms per frame\n", times.size());
    std::printf("%10s %10s %10s %10s\n", "min", "median", "p99", "max");
    std::printf("%10.3f %10.3f %10.3f %10.3f\n", s.min, s.median, s.p99, s.max);
    std::printf("\nzombies left %zu, player alive %s\n", engine.scene().FindGameObjectsWithTag("Enemy").size(),
                control->final ? "no" : "yes");
    std::printf("peak resident memory %.1f MiB\n", PeakRssKb() / 1024.0);
    return 0;
}
