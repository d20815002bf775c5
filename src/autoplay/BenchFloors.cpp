// The benchmark floors: tight carves in two and three dimensions, a flat vertex fill, and
// the bare SDL start run as a program of its own.
#include "autoplay/BenchFloors.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

// Measures baseline costs to set beside the game's own timings. The two carves and the vertex fill
// each time a plain loop over flat arrays, allocation included, and fold part of the result into
// the shared sink after the clock stops. The carves draw from the shared random generator, so they
// advance its state, and the maze they make depends on how it was seeded. Counting the meshes of a
// level supplies the sizes for the fill, while the start figure comes from a child process whose
// printed numbers are read through a pipe.
extern char** environ;

namespace BenchFloors {
namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Keeps a result alive so the optimiser cannot drop the work that made it.
volatile std::uint64_t sink = 0;

}  // namespace

// Recurses through the whole subtree. An object without a filter or mesh adds nothing itself, but
// its children are still visited; a mesh shared by two filters counts twice, once per object.
MeshCount MeshesBelow(const eng::GameObject& root) {
    MeshCount count;
    if (auto* filter = root.GetComponent<eng::MeshFilter>(); filter && filter->sharedMesh) {
        count.vertices += filter->sharedMesh->vertexCount();
        count.indices += static_cast<int>(filter->sharedMesh->triangles.size());
    }
    for (const eng::Transform* child : root.transform().children()) {
        const MeshCount below = MeshesBelow(child->gameObject());
        count.vertices += below.vertices;
        count.indices += below.indices;
    }
    return count;
}

// Needs a size of at least 1, since the start cell is drawn from the grid and the result is
// divided by the cell count.
double CarveNsPerCell(int size) {
    const int n = size;
    const size_t cells = static_cast<size_t>(n) * static_cast<size_t>(n);
    auto t0 = Clock::now();
    std::vector<std::uint8_t> visited(cells, 0), right(cells, 1), up(cells, 1);
    std::vector<std::int32_t> stack;
    // Cells are marked visited as they are pushed, so each is pushed at most once and the stack
    // never outgrows this reservation.
    stack.reserve(cells);
    const int start = eng::Random::Range(0, static_cast<int>(cells));
    visited[static_cast<size_t>(start)] = 1;
    stack.push_back(start);
    while (!stack.empty()) {
        const int c = stack.back();
        const int x = c % n, y = c / n;
        int next[4], wall[4];
        int k = 0;
        // Each move is kept with the wall it opens: a cell's right or top wall.
        if (x + 1 < n && !visited[c + 1]) next[k] = c + 1, wall[k++] = c * 2;
        // The wall between two cells belongs to the left or lower one. With n = 6, going left from
        // cell 8 opens wall 14, the right wall of cell 7; going down opens wall 5, the top wall of
        // cell 2.
        if (x > 0 && !visited[c - 1]) next[k] = c - 1, wall[k++] = (c - 1) * 2;
        if (y + 1 < n && !visited[c + n]) next[k] = c + n, wall[k++] = c * 2 + 1;
        if (y > 0 && !visited[c - n]) next[k] = c - n, wall[k++] = (c - n) * 2 + 1;
        if (k == 0) {
            stack.pop_back();
            continue;
        }
        // A forced move draws no random number. Below, the low bit of the wall code picks the
        // array and the remaining bits give the cell.
        const int h = k > 1 ? eng::Random::Range(0, k) : 0;
        (wall[h] & 1 ? up : right)[static_cast<size_t>(wall[h] >> 1)] = 0;
        visited[static_cast<size_t>(next[h])] = 1;
        stack.push_back(next[h]);
    }
    const double ms = Ms(Clock::now() - t0);
    sink = sink + right[cells / 2] + up[cells / 3];
    // Milliseconds to nanoseconds, then per cell: 0.36 ms for 60 x 60 is 360000 / 3600 = 100 ns.
    return ms * 1e6 / static_cast<double>(cells);
}

double CarveCubeMs(int n) {
    const size_t cells = static_cast<size_t>(n) * static_cast<size_t>(n) * static_cast<size_t>(n);
    const int step[3] = {1, n, n * n};
    auto t0 = Clock::now();
    // Three walls per cell, one towards the higher neighbour on each axis, at index cell * 3 +
    // axis.
    std::vector<std::uint8_t> visited(cells, 0), walls(cells * 3, 1);
    // The core counts as visited: only the shell is carved.
    for (int z = 1; z < n - 1; ++z)
        for (int y = 1; y < n - 1; ++y)
            for (int x = 1; x < n - 1; ++x) visited[static_cast<size_t>(x + y * n + z * n * n)] = 1;
    std::vector<std::int32_t> stack;
    stack.reserve(cells);
    // The start must lie on the shell, as the core is already marked. For n = 4 this is cell 51,
    // the corner (3, 0, 3).
    const int start = n - 1 + (n - 1) * n * n;
    visited[static_cast<size_t>(start)] = 1;
    stack.push_back(start);
    while (!stack.empty()) {
        const int c = stack.back();
        const int at[3] = {c % n, c / n % n, c / (n * n)};
        int next[6], wall[6];
        int k = 0;
        for (int axis = 0; axis < 3; ++axis) {
            if (at[axis] + 1 < n && !visited[static_cast<size_t>(c + step[axis])])
                next[k] = c + step[axis], wall[k++] = c * 3 + axis;
            if (at[axis] > 0 && !visited[static_cast<size_t>(c - step[axis])])
                next[k] = c - step[axis], wall[k++] = (c - step[axis]) * 3 + axis;
        }
        if (k == 0) {
            stack.pop_back();
            continue;
        }
        const int h = k > 1 ? eng::Random::Range(0, k) : 0;
        walls[static_cast<size_t>(wall[h])] = 0;
        visited[static_cast<size_t>(next[h])] = 1;
        stack.push_back(next[h]);
    }
    const double ms = Ms(Clock::now() - t0);
    sink = sink + walls[cells];
    return ms;
}

// Negative counts are treated as zero.
double VertexFillMs(int vertices, int indices) {
    const auto v = static_cast<size_t>(vertices > 0 ? vertices : 0);
    const auto t = static_cast<size_t>(indices > 0 ? indices : 0);
    auto t0 = Clock::now();
    std::vector<eng::Vec3> positions;
    std::vector<eng::Vec2> uv;
    std::vector<eng::Color> colors;
    std::vector<int> triangles;
    positions.reserve(v);
    uv.reserve(v);
    colors.reserve(v);
    triangles.reserve(t);
    for (size_t i = 0; i < v; ++i) {
        const float f = static_cast<float>(i);
        positions.push_back({f, f * 0.5f, 0});
        uv.push_back({f * 0.25f, 1 - f * 0.25f});
        colors.push_back(eng::Color::White());
    }
    // The divisor falls back to 1 so that indices without vertices do not divide by zero; with 4
    // vertices the list runs 0, 1, 2, 3, 0, 1.
    for (size_t i = 0; i < t; ++i) triangles.push_back(static_cast<int>(i % (v ? v : 1)));
    const double ms = Ms(Clock::now() - t0);
    sink = sink + positions.size() + uv.size() + colors.size() + triangles.size();
    return ms;
}

// Every failure returns the default negative figures, which the caller can test for.
Start SdlStart(const std::string& exe, bool window) {
    const std::filesystem::path program = std::filesystem::path(exe).parent_path() / "tools" / "start_floor";
    if (!std::filesystem::exists(program)) return {};
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string path = program.string();
    std::string flag = window ? "--window" : "--headless";
    char* argv[] = {path.data(), flag.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or the read below would never see end of file.
    close(out[1]);
    std::string text;
    char buf[256];
    // Reads until the child closes its output, before waiting for it: a child blocked on a full
    // pipe would never exit. A failed spawn skips the loop, but the read end is still closed.
    for (ssize_t got; !failed && (got = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(got));
    close(out[0]);
    if (failed) return {};
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    char* end = nullptr;
    Start start;
    start.ms = std::strtod(text.c_str(), &end);
    char* rest = end;
    start.peakMiB = std::strtod(rest, &end);
    // Expects two numbers, such as "41.5 23.0". If either is missing, the second conversion
    // consumes nothing and leaves end at rest, so a partial result is discarded.
    if (end == rest) return {};
    return start;
}

}  // namespace BenchFloors
