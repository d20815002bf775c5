// The cube maze: wall lists, carving over the shell, wall pieces, centring, core and glass.
#include "cubemaze/MazeGenerator3d2.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

using Point = MazeGenerator3d2::Point;

// The neighbours in candidate order: +x, -x, +y, -y, +z, -z.
constexpr Point kSteps[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// How far the glass stands outside the cube's faces, and how thin it is (world units).
constexpr float kGlassGap = 0.17f;
// The outer face of a pane stands 0.17 + 0.15 / 2 = 0.245 outside the cube, which is half of the
// 0.49 overlap, so neighbouring panes end flush at the corners. Change these three values
// together.
constexpr float kGlassThickness = 0.15f;
// The glass overlaps at the vertical edges by this much so the corners close.
constexpr float kGlassOverlap = 0.49f;
// The core block overlaps the shell cells a little so no crack shows at their floor.
constexpr float kCoreOverlap = 0.2f;

bool InRange(float v, int n) { return v >= 0 && v <= static_cast<float>(n - 1); }

}  // namespace

void MazeGenerator3d2::Awake() { BuildWalls(); }

void MazeGenerator3d2::Start() { Generate(); }

// Both BuildWalls and Generate ask this, so a size that is too small is logged by each of them and
// leaves the wall lists empty.
bool MazeGenerator3d2::SizeUsable() const {
    if (size >= kMinSize) return true;
    eng::Log::Error("MazeGenerator3d2: size " + std::to_string(size) + " is below " + std::to_string(kMinSize) +
                    "; no maze is built");
    return false;
}

bool MazeGenerator3d2::VisitedPoint(Point point) const { return visPoints.Contains(point); }

void MazeGenerator3d2::BuildWalls() {
    wallsX.clear();
    wallsY.clear();
    wallsZ.clear();
    wallsBuilt_ = true;
    if (!SizeUsable()) return;
    const int n = size, last = n - 1;
    // Each axis has a wall per shell cell and edge, about: n - 1 along each of the four
    // faces that run beside the axis, over n rows.
    for (WallList3d* walls : {&wallsX, &wallsY, &wallsZ}) walls->Cover(n, static_cast<size_t>(4) * n * (n - 1));
    auto edge = [last](int v) { return v == 0 || v == last; };
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
                if (y < last && (edge(x) || edge(z))) wallsX.push_back({fx, fy + 0.5f, fz});
                if (x < last && (edge(y) || edge(z))) wallsY.push_back({fx + 0.5f, fy, fz});
                if (z < last && (edge(x) || edge(y))) wallsZ.push_back({fx, fy, fz + 0.5f});
            }
}

void MazeGenerator3d2::MarkCore() {
    // The core and then the shell: every cell of the cube ends up visited.
    visPoints.Cover(size);
    visPoints.AddBlock(1, size - 2);
}

eng::GameObject* MazeGenerator3d2::Place(const ObjectRef& piece, const char* field, Point at) {
    if (!piece) {
        eng::Log::Warning(std::string("MazeGenerator3d2: no ") + field + " template; nothing placed");
        return nullptr;
    }
    return gameObject().scene().Instantiate(*piece, at, eng::Quat::Identity());
}

// The order matters: the core must be marked before carving, the walls are placed only once
// carving has removed the open ones, and Arrange comes last because it shifts pieces that were
// placed in grid coordinates.
void MazeGenerator3d2::Generate() {
    if (!wallsBuilt_) BuildWalls();
    if (!SizeUsable()) return;
    const float last = static_cast<float>(size - 1);
    startPoint = {0, last, 0};
    endPoint = {last, 0, last};
    Place(startTemplate, "startTemplate", startPoint);
    Place(endTemplate, "endTemplate", endPoint);
    MarkCore();
    curPoint = endPoint;
    while (!endGeneration) ContinueBuild();
    PlaceWalls();
    Arrange();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", eng::Time::realtimeSinceStartup());
    eng::Log::Write(seconds);
}

// The wall's point is the midpoint of the two cells, the same from either side. From (2, 0, 4) to
// (1, 0, 4) it is (1.5, 0, 4), and the step along x selects wallsY.
void MazeGenerator3d2::RemoveWallBetween(Point from, Point to) {
    const Point half = (to - from) * 0.5f;
    const Point wall = from + half;
    if (half.x != 0) wallsY.Remove(wall);
    else if (half.y != 0) wallsX.Remove(wall);
    else wallsZ.Remove(wall);
}

void MazeGenerator3d2::ContinueBuild() {
    Point candidates[6];
    bool straight[6];
    for (;;) {
        // The neighbours' keys follow from the cell's own, without rounding each again.
        CellKey3d at;
        const bool keyed = CellKey3d::Of(curPoint, at);
        int count = 0;
        for (const Point& step : kSteps) {
            const Point next = curPoint + step;
            const float changed = step.x != 0 ? next.x : step.y != 0 ? next.y : next.z;
            if (!InRange(changed, size)) continue;
            const CellKey3d key{at.x + 2 * static_cast<std::int32_t>(step.x), at.y + 2 * static_cast<std::int32_t>(step.y),
                                at.z + 2 * static_cast<std::int32_t>(step.z)};
            if (keyed ? visPoints.Contains(key) : VisitedPoint(next)) continue;
            straight[count] = lastPoint == curPoint - step;
            candidates[count++] = next;
        }
        if (count == 0) {
            if (crossPoints.empty()) {
                endGeneration = true;
                return;
            }
            const int i = eng::Random::Range(0, static_cast<int>(crossPoints.size()));
            curPoint = crossPoints.TakeAt(static_cast<size_t>(i));
            continue;
        }
        int u = 0;
        if (count > 1) {
            u = eng::Random::Range(0, count);
            // A straight run is redrawn among the earlier candidates: turns come more often.
            if (randomize && straight[u]) u = eng::Random::Range(0, u);
            crossPoints.push_back(curPoint);
        }
        lastPoint = curPoint;
        curPoint = candidates[u];
        RemoveWallBetween(lastPoint, curPoint);
        visPoints.Add(curPoint);
        ++carvingSteps;
        return;
    }
}

void MazeGenerator3d2::PlaceWalls() {
    wallsX.ForEach([&](Point p) { Place(wallX, "wallX", p); });
    wallsY.ForEach([&](Point p) { Place(wallY, "wallY", p); });
    wallsZ.ForEach([&](Point p) { Place(wallZ, "wallZ", p); });
}

void MazeGenerator3d2::Arrange() {
    if (!mazeParent) {
        eng::Log::Warning("MazeGenerator3d2: no mazeParent; the maze stays where it was built");
        return;
    }
    // Cell centres run from 0 to n - 1, so their middle is (n - 1) / 2. At size 5 the parent goes
    // to 2, takes the parts with their world places kept, and its move to the origin carries cells
    // 0 to 4 to -2 to 2.
    const float n = static_cast<float>(size);
    const float c = n * 0.5f - 0.5f;
    eng::Transform& parent = mazeParent->transform();
    eng::Scene& scene = gameObject().scene();
    parent.SetPosition({c, c, c});
    for (eng::GameObject* part : scene.FindGameObjectsWithTag("MazePart"))
        if (part != mazeParent.get()) part->transform().SetParent(&parent, true);
    parent.SetPosition({0, 0, 0});

    // The parent is back at the origin by now, so the core and the glass are placed directly in
    // centred coordinates.
    if (eng::GameObject* core = Place(coreCube, "coreCube", {0, 0, 0})) {
        // The core is n - 2 cells wide: at size 5 its side is 3.2 with the overlap.
        const float s = n - 2 + kCoreOverlap;
        core->transform().SetLocalScale({s, s, s});
        core->transform().SetParent(&parent, true);
    }
    if (!glass) {
        Place(glass, "glass", {});  // logs the missing template
        return;
    }
    const float out = n * 0.5f + kGlassGap;
    auto pane = [&](const eng::GameObject& from, Point scale, Point at) {
        eng::GameObject* p = scene.Instantiate(from, at, eng::Quat::Identity());
        p->transform().SetLocalScale(scale);
        p->transform().SetParent(&parent, true);
        return p;
    };
    // Each pane is a copy of the one before, as the panes were first laid out by hand.
    eng::GameObject* p1 = pane(*glass, {kGlassThickness, n, n + kGlassOverlap}, {-out, 0, 0});
    eng::GameObject* p2 = pane(*p1, p1->transform().localScale(), {out, 0, 0});
    eng::GameObject* p3 = pane(*p2, {n + kGlassOverlap, n, kGlassThickness}, {0, 0, out});
    // The four panes close the x and z sides; none is laid over the top or bottom.
    pane(*p3, p3->transform().localScale(), {0, 0, -out});
}

void MazeGenerator3d2::Dump(nlohmann::json& out) const {
    out["size"] = size;
    out["randomize"] = randomize;
    out["endGeneration"] = endGeneration;
    out["visPoints"] = visPoints.size();
    out["wallsX"] = wallsX.size();
    out["wallsY"] = wallsY.size();
    out["wallsZ"] = wallsZ.size();
    out["crossPoints"] = crossPoints.size();
    out["carvingSteps"] = carvingSteps;
    out["startPoint"] = {startPoint.x, startPoint.y, startPoint.z};
    out["endPoint"] = {endPoint.x, endPoint.y, endPoint.z};
}

// Redirects the references through the clone map. A new ObjectRef field has to join this list, or
// it is left out of the remapping.
void MazeGenerator3d2::RemapReferences(const eng::CloneMap& map) {
    for (ObjectRef* ref : {&wallX, &wallY, &wallZ, &startTemplate, &endTemplate, &mazeParent, &coreCube, &glass})
        ref->Remap(map);
}
