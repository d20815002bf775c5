// Benchmark runs: wall time per phase, percentiles of frame times, memory, and the targets.
#include "autoplay/Benchmark.h"

#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "actors/Control2D.h"
#include "autoplay/AutoPlayer.h"
#include "autoplay/BenchFloors.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/render/RenderSystem.h"
#include "game/MainControl.h"
#include "maze/MazeGenerator2d.h"
#include "maze/MazeGrid2d.h"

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

// What the last frame spent presenting, when it drew.
double PresentMs(eng::RenderSystem* render) {
    return render && render->device().drawsFrames() ? render->lastFrame().presentSeconds * 1000.0 : 0;
}

struct BuildResult {
    long frames = 0;
    double totalMs = 0;
    double finishMs = 0;      // the frame that ran the finish
    double afterMaxMs = 0;    // the slowest of the frames after it
    double afterWorkMs = 0;   // the same less its present: the main thread's own share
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
        const double ms = Ms(Clock::now() - t0);
        r.afterMaxMs = std::max(r.afterMaxMs, ms);
        r.afterWorkMs = std::max(r.afterWorkMs, ms - PresentMs(render));
    }
    return r;
}

// Clears the level as the flow controller does on leaving it; the objects go at the end
// of the next frame, which is counted, whole and less its present.
struct ClearResult {
    double ms = 0, workMs = 0;
};
ClearResult Clear(MainControl& flow, const std::function<void()>& frame) {
    auto t0 = Clock::now();
    flow.SetMode(FlowMode::Play);
    flow.ClearMaze(false);
    frame();
    ClearResult r;
    r.ms = Ms(Clock::now() - t0);
    r.workMs = r.ms - PresentMs(eng::RenderSystem::active());
    for (int i = 0; i < 3; ++i) frame();
    return r;
}

// A target: its figure against a limit, or against a floor measured in the same run with
// the ratio it may reach, or both.
struct Target {
    std::string name;
    double figure;  // negative: not measured in this run
    double limit;   // 0: none
    const char* unit;
    double floor = -1;    // negative: none
    double ratioAim = 0;  // 0: none
};

void PrintTargets(const std::vector<Target>& targets) {
    std::printf("\ntargets%48s %10s %7s %9s %9s\n", "figure", "floor", "ratio", "limit", "aim");
    for (const Target& t : targets) {
        std::printf("%-46s ", t.name.c_str());
        if (t.figure < 0) {
            std::printf("%10s %-3s (not measured in this run)\n", "-", t.unit);
            continue;
        }
        std::printf("%10.3f %-3s", t.figure, t.unit);
        const bool floored = t.floor > 0;
        const double ratio = floored ? t.figure / t.floor : 0;
        if (floored) std::printf(" %10.3f %6.1fx", t.floor, ratio);
        else std::printf(" %10s %7s", "", "");
        if (t.limit > 0) std::printf(" %9.1f", t.limit);
        else std::printf(" %9s", "");
        if (t.ratioAim > 0) std::printf(" %8.1fx", t.ratioAim);
        else std::printf(" %9s", "");
        const bool judged = t.limit > 0 || (floored && t.ratioAim > 0);
        const bool met = (t.limit <= 0 || t.figure <= t.limit) && (!floored || t.ratioAim <= 0 || ratio <= t.ratioAim);
        std::printf("  %s\n", !judged ? "(reported)" : met ? "met" : "MISSED");
    }
}

double MedianOf(std::vector<double> v) { return Summarise(std::move(v)).median; }

// The grid's carving at `size` beside a tight backtracker over the same grid, taken in
// turn: medians of ns a cell. It seeds the shared generator itself.
std::pair<double, double> CarveBesideFloor(int size) {
    constexpr int kRuns = 7;
    std::vector<double> grid, floor;
    for (int r = 0; r < kRuns; ++r) {
        eng::Random::Seed(static_cast<std::uint32_t>(r + 1));
        MazeGrid2d g([](int a, int b) { return eng::Random::Range(a, b); });
        auto t0 = Clock::now();
        g.Reset(size);
        g.StartAt(GridPoint{eng::Random::Range(0, size), eng::Random::Range(0, size)});
        g.CarveAll();
        grid.push_back(Ms(Clock::now() - t0) * 1e6 / (size * size));
        floor.push_back(BenchFloors::CarveNsPerCell(size));
    }
    return {MedianOf(grid), MedianOf(floor)};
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
    MazeGenerator2d* generator = cam->GetComponent<MazeGenerator2d>();
    // The bare SDL start beside ours, three times (after ours, so they never overlap).
    std::vector<double> startFloors, memoryFloors;
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    for (int i = 0; i < 3; ++i) {
        const BenchFloors::Start s = BenchFloors::SdlStart(exe, drawing);
        if (s.ms < 0) break;
        startFloors.push_back(s.ms);
        memoryFloors.push_back(s.peakMiB);
    }
    const double startFloor = startFloors.empty() ? -1 : MedianOf(startFloors);
    const double memoryFloor = memoryFloors.empty() ? -1 : MedianOf(memoryFloors);

    std::printf("Tarnwhistle benchmark (%s), %u cores\n", drawing ? "drawing" : "headless, no drawing",
                std::thread::hardware_concurrency());
    std::printf("start to first frame %.1f ms", firstFrameMs);
    if (startFloor > 0)
        std::printf(" (bare SDL start with one font: %.1f ms, peak %.1f MiB)", startFloor, memoryFloor);
    else
        std::printf(" (no floor: tools/start_floor not found beside the game)");
    std::printf("\n\n");
    std::printf("%-22s %8s %10s %10s %12s %10s %12s\n", "maze, fixed step", "frames", "total ms", "finish ms",
                "after max ms", "clear ms", "clear us/cell");
    double finish60 = 0, after60 = 0, clear60 = 0, afterWork60 = 0, clearWork60 = 0, fill60 = -1;
    BenchFloors::MeshCount drawn60;
    for (int size : {6, 30, 60}) {
        BuildResult r = Build(*flow, frame, size, 0);
        if (size == 60 && generator && generator->mazeParent) {
            drawn60 = BenchFloors::MeshesBelow(*generator->mazeParent);
            std::vector<double> fills;
            for (int i = 0; i < 5; ++i) fills.push_back(BenchFloors::VertexFillMs(drawn60.vertices, drawn60.indices));
            fill60 = MedianOf(fills);
        }
        ClearResult clear = Clear(*flow, frame);
        std::printf("%-22s %8ld %10.1f %10.2f %12.2f %10.2f %12.3f\n",
                    ("build " + std::to_string(size) + " x " + std::to_string(size)).c_str(), r.frames, r.totalMs,
                    r.finishMs, r.afterMaxMs, clear.ms, clear.ms * 1000.0 / (size * size));
        if (size == 60) {
            finish60 = r.finishMs;
            after60 = r.afterMaxMs;
            clear60 = clear.ms;
            afterWork60 = r.afterWorkMs;
            clearWork60 = clear.workMs;
        }
    }
    if (fill60 > 0)
        std::printf("floor of the finish: a flat fill of the level's %d vertices and %d indices, %.3f ms\n",
                    drawn60.vertices, drawn60.indices, fill60);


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
    // Last, as it reseeds the shared generator.
    const auto [carveGrid60, carveFloor60] = CarveBesideFloor(60);
    std::printf("carving 60 x 60, the grid alone %.1f ns a cell, a tight backtracker %.1f ns a cell\n", carveGrid60,
                carveFloor60);
    const double rss = PeakRssMiB();
    const double driver = drawing ? DriverRssMiB() : 0;
    std::printf("peak resident memory %.1f MiB", rss);
    if (drawing) std::printf(" (GL driver files resident %.1f MiB, without them %.1f MiB)", driver, rss - driver);
    std::printf("\n");

    PrintTargets({
        {"start to first frame, headless", drawing ? -1 : firstFrameMs, 120, "ms", startFloor, 3},
        {"start to first frame, window", drawing ? firstFrameMs : -1, 250, "ms", startFloor, 1.3},
        {"tap to playable 60 x 60, window", window60, 100, "ms"},
        {"tap to playable 30 x 30, window", window30, 600, "ms"},
        {"carving 60 x 60, the grid alone, ns a cell", carveGrid60, 0, "ns", carveFloor60, 3},
        {"finish frame 60 x 60", finish60, 5, "ms", fill60, 3},
        {"slowest frame after the finish 60 x 60", after60, 5, "ms"},
        {"frame after the finish 60 x 60, main thread", drawing ? afterWork60 : -1, 5, "ms"},
        {drawing ? "play frame p99, drawn, main thread" : "play frame p99, 60 x 60, 19 zombies",
         drawing ? mainThread.p99 : whole.p99, drawing ? 2.0 : 0.6, "ms"},
        {"clear 60 x 60", clear60, 2, "ms"},
        {"clear 60 x 60, main thread", drawing ? clearWork60 : -1, 2, "ms"},
        {"peak resident memory, headless", drawing ? -1 : rss, 60, "MiB"},
        {"peak resident memory, window", drawing ? rss : -1, 0, "MiB", memoryFloor, 1.3},
        {"peak resident memory, window, less the GL driver files", drawing ? rss - driver : -1, 0, "MiB"},
    });
    return 0;
}
