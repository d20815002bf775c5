// Benchmark runs: wall time per phase, percentiles of frame times, memory, and the targets.
#include "autoplay/Benchmark.h"

#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "actors/Control2D.h"
#include "autoplay/AutoPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/render/RenderSystem.h"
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

double PeakRssMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

// Resident memory now in mappings of the software GL driver's files (Mesa, its gallium
// drivers and LLVM), from /proc/self/smaps. The driver's own heap is anonymous and not
// counted, so this is a lower bound of its share.
double DriverRssMiB() {
    std::ifstream in("/proc/self/smaps");
    std::string line;
    bool driver = false;
    long kb = 0;
    auto isHeader = [](const std::string& l) {
        size_t dash = l.find('-');
        return dash > 0 && dash != std::string::npos && dash < 17 &&
               std::all_of(l.begin(), l.begin() + static_cast<long>(dash),
                           [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
    };
    while (std::getline(in, line)) {
        if (isHeader(line)) {
            size_t path = line.find('/');
            std::string file = path == std::string::npos ? "" : line.substr(path);
            driver = false;
            for (const char* part : {"/dri/", "LLVM", "gallium", "libGLX_mesa", "libglapi", "libgbm", "swrast"})
                driver = driver || file.find(part) != std::string::npos;
        } else if (driver && line.rfind("Rss:", 0) == 0) {
            kb += std::strtol(line.c_str() + 4, nullptr, 10);
        }
    }
    return kb / 1024.0;
}

struct BuildResult {
    long frames = 0;
    double totalMs = 0;
    double finishMs = 0;      // the frame that ran the finish
    double afterMaxMs = 0;    // the slowest of the frames after it
    long presents = 0;        // frames the device drew while building
};

// Frames after the finish that must stay fast: the physics takes in the new walls on the
// first fixed step, and a drawn frame first meets the merged mesh.
constexpr int kFramesAfterFinish = 30;

// Starts a hand-made level of the given size through the flow controller, as the
// create-maze dialog would, and runs frames until the level is ready.
BuildResult Build(MainControl& flow, const std::function<void()>& frame, int size, int zombies) {
    flow.handMade = true;
    flow.mazeSizeSet = size;
    flow.zombieCountSet = zombies;
    flow.flaresCountSet = 2;
    flow.markCountSet = 3;
    flow.keySet = true;
    flow.SetMode(FlowMode::Menu);
    BuildResult r;
    eng::RenderSystem* render = eng::RenderSystem::active();
    const long drawnBefore = render ? render->framesDrawn() : 0;
    size_t logFrom = eng::Log::Lines().size();
    auto start = Clock::now();
    flow.StartCoroutine(flow.PlayGame(), "PlayGame");
    double last = 0;
    while (eng::Log::Find("game ready!", logFrom) < 0 && r.frames < 100000) {
        auto t0 = Clock::now();
        frame();
        last = Ms(Clock::now() - t0);
        ++r.frames;
    }
    r.totalMs = Ms(Clock::now() - start);
    r.finishMs = last;  // the finish runs at the end of the last frame of the build
    r.presents = render ? render->framesDrawn() - drawnBefore : 0;
    for (int i = 0; i < kFramesAfterFinish; ++i) {
        auto t0 = Clock::now();
        frame();
        r.afterMaxMs = std::max(r.afterMaxMs, Ms(Clock::now() - t0));
    }
    return r;
}

// Clears the level as the flow controller does on leaving it; the objects go at the end
// of the next frame, which is counted.
double Clear(MainControl& flow, const std::function<void()>& frame) {
    auto t0 = Clock::now();
    flow.SetMode(FlowMode::Play);
    flow.ClearMaze(false);
    frame();
    double ms = Ms(Clock::now() - t0);
    for (int i = 0; i < 3; ++i) frame();
    return ms;
}

struct Target {
    std::string name;
    double figure;  // negative: not measured in this run
    double limit;
    const char* unit;
};

void PrintTargets(const std::vector<Target>& targets) {
    std::printf("\ntargets%58s %10s\n", "figure", "limit");
    for (const Target& t : targets) {
        if (t.figure < 0)
            std::printf("%-54s %10s %7.1f %-3s  (not measured in this run)\n", t.name.c_str(), "-", t.limit, t.unit);
        else if (t.limit <= 0)
            std::printf("%-54s %10.3f %7s %-3s  (reported)\n", t.name.c_str(), t.figure, "", t.unit);
        else
            std::printf("%-54s %10.3f %7.1f %-3s  %s\n", t.name.c_str(), t.figure, t.limit, t.unit,
                        t.figure <= t.limit ? "met" : "MISSED");
    }
}

}  // namespace

int Benchmark::Run(eng::Engine& engine, const Hooks& hooks, bool drawing) {
    const auto& frame = hooks.frame;
    eng::Log::SetEcho(false);
    frame();
    const double firstFrameMs = Ms(Clock::now() - hooks.launched);
    eng::GameObject* cam = engine.scene().FindWithTag("MainCamera");
    MainControl* flow = cam ? cam->GetComponent<MainControl>() : nullptr;
    Control2D* control = cam ? cam->GetComponent<Control2D>() : nullptr;
    if (!flow || !control) {
        std::fprintf(stderr, "benchmark: the scene has no flow controller\n");
        return 1;
    }
    for (int i = 0; i < 4; ++i) frame();
    eng::RenderSystem* render = eng::RenderSystem::active();

    std::printf("Tarnwhistle benchmark (%s), %u cores\n", drawing ? "drawing" : "headless, no drawing",
                std::thread::hardware_concurrency());
    std::printf("start to first frame %.1f ms\n\n", firstFrameMs);
    std::printf("%-22s %8s %10s %10s %12s %10s %12s\n", "maze, fixed step", "frames", "total ms", "finish ms",
                "after max ms", "clear ms", "clear us/cell");
    double finish60 = 0, after60 = 0, clear60 = 0;
    for (int size : {6, 30, 60}) {
        BuildResult r = Build(*flow, frame, size, 0);
        double clear = Clear(*flow, frame);
        std::printf("%-22s %8ld %10.1f %10.2f %12.2f %10.2f %12.3f\n",
                    ("build " + std::to_string(size) + " x " + std::to_string(size)).c_str(), r.frames, r.totalMs,
                    r.finishMs, r.afterMaxMs, clear, clear * 1000.0 / (size * size));
        if (size == 60) {
            finish60 = r.finishMs;
            after60 = r.afterMaxMs;
            clear60 = clear;
        }
    }

    // In a window the build runs on the wall clock, as the game does after a tap.
    double window30 = -1, window60 = -1;
    if (drawing) {
        std::printf("\ndisplay refresh %.1f Hz\n", render ? 1.0 / std::max(1e-9, render->device().refreshSeconds()) : 0.0);
        std::printf("%-22s %8s %10s %10s %10s\n", "maze, wall clock", "frames", "total ms", "presents", "held");
        hooks.realClock(true);
        for (int size : {30, 60}) {
            const long heldBefore = render ? render->framesPaced() : 0;
            BuildResult r = Build(*flow, frame, size, 0);
            const long held = render ? render->framesPaced() - heldBefore : 0;
            Clear(*flow, frame);
            std::printf("%-22s %8ld %10.1f %10ld %10ld\n", ("tap to playable " + std::to_string(size)).c_str(), r.frames,
                        r.totalMs, r.presents, held);
            (size == 30 ? window30 : window60) = r.totalMs;
        }
        hooks.realClock(false);
    }

    // Play at the largest size with 19 zombies while the bot walks for a minute.
    Build(*flow, frame, 60, 19);
    // Presents do not wait for the display here: the rasteriser's own time is reported.
    if (render) render->device().SetWaitForRefresh(false);
    auto* bot = engine.scene().CreateObject("AutoPlayer")->AddComponent<AutoPlayer>();
    bot->levelTimeout = 1e9f;
    std::vector<double> times, work, presents;
    auto* physics = eng::PhysicsSystem2D::current();
    int runFixturesMost = 0;
    double start = eng::Time::timeAsDouble();
    while (eng::Time::timeAsDouble() - start < 60.0) {
        auto t0 = Clock::now();
        frame();
        if (physics) runFixturesMost = std::max(runFixturesMost, physics->mergedWallRunFixtureCount());
        double ms = Ms(Clock::now() - t0);
        double present = drawing && render ? render->lastFrame().presentSeconds * 1000.0 : 0;
        times.push_back(ms);
        work.push_back(ms - present);
        presents.push_back(present);
    }
    std::printf("\nplay at 60 x 60, 19 zombies, 60 s of game time (%zu frames), ms per frame\n", times.size());
    std::printf("%-26s %10s %10s %10s %10s\n", "", "min", "median", "p99", "max");
    auto row = [](const char* name, const Stats& s) {
        std::printf("%-26s %10.3f %10.3f %10.3f %10.3f\n", name, s.min, s.median, s.p99, s.max);
    };
    Stats whole = Summarise(times), mainThread = Summarise(work), present = Summarise(presents);
    row("whole frame", whole);
    if (drawing) {
        row("main thread (no present)", mainThread);
        row("present", present);
    }
    std::printf("\nzombies left %zu, player alive %s\n", engine.scene().FindGameObjectsWithTag("Enemy").size(),
                control->final ? "no" : "yes");
    if (physics)
        std::printf("wall runs %d, at most %d of them fixtures near the moving bodies\n", physics->mergedWallRunCount(),
                    runFixturesMost);
    const double rss = PeakRssMiB();
    const double driver = drawing ? DriverRssMiB() : 0;
    std::printf("peak resident memory %.1f MiB", rss);
    if (drawing) std::printf(" (GL driver files resident %.1f MiB, without them %.1f MiB)", driver, rss - driver);
    std::printf("\n");

    PrintTargets({
        {"start to first frame, headless", drawing ? -1 : firstFrameMs, 120, "ms"},
        {"start to first frame, window", drawing ? firstFrameMs : -1, 250, "ms"},
        {"tap to playable 60 x 60, window", window60, 1500, "ms"},
        {"tap to playable 30 x 30, window", window30, 600, "ms"},
        {"finish frame 60 x 60", finish60, 5, "ms"},
        {"slowest frame after the finish 60 x 60", after60, 5, "ms"},
        {drawing ? "play frame p99, drawn, main thread" : "play frame p99, 60 x 60, 19 zombies",
         drawing ? mainThread.p99 : whole.p99, drawing ? 2.0 : 0.6, "ms"},
        {"clear 60 x 60", clear60, 2, "ms"},
        {"peak resident memory, headless", drawing ? -1 : rss, 60, "MiB"},
        {"peak resident memory, window", drawing ? rss : -1, 0, "MiB"},
        {"peak resident memory, window, less the GL driver files", drawing ? rss - driver : -1, 0, "MiB"},
    });
    return 0;
}
