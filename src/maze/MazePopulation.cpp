// The population's choices: the key's dead end, the items' cells and templates, the zombies' cells.
#include "maze/MazePopulation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

// Chooses cells for the key, the items and the zombies, and leaves the making of the objects to
// callbacks. PlaceKey removes the dead end it uses from the shared list, so PlaceItems, which
// draws from what remains and takes the key's cell as an argument, belongs after it. The item and
// zombie counts are passed by reference and run down as cells are used.
MazePopulation::Point MazePopulation::PlaceKey(std::vector<Point>& deadEnds, const SpawnAt& spawnKey) const {
    const float far = size_ * 0.5f;
    for (auto it = deadEnds.begin(); it != deadEnds.end(); ++it) {
        Point d = *it;
        // With size 10, a dead end exactly 5 from the start is still too near.
        if (d == start_ || d == end_ || Point::Distance(start_, d) <= far) continue;
        spawnKey(d);
        deadEnds.erase(it);
        return d;
    }
    // No dead end qualified: nothing was spawned and the list is unchanged.
    return Point{0, 0};
}

void MazePopulation::PlaceItems(std::vector<Point>& deadEnds, const CellPoints& visPoints, Point keyPos, int templates,
                                int& itemCount, int& placed, const SpawnItem& spawn) const {
    if (itemCount <= 0) return;
    if (templates <= 0) {
        eng::Log::Warning("MazeGenerator2d: no item templates, the level gets no items");
        return;
    }
    while (!deadEnds.empty()) {
        int i = eng::Random::Range(0, static_cast<int>(deadEnds.size()));
        Point d = deadEnds[i];
        if (d == start_ || d == end_) {
            // A door cell leaves the list without using up an item.
            deadEnds.erase(deadEnds.begin() + i);
        } else {
            PlaceOne(d, templates, placed, spawn);
            deadEnds.erase(deadEnds.begin() + i);
            itemCount -= 1;
        }
        if (itemCount <= 0) return;
    }
    // Dead ends used up: one more item on any carved cell but the doors and the key's.
    auto usable = [&](Point p) { return p != start_ && p != end_ && p != keyPos; };
    // The redraw loop below ends only if a usable cell exists, so that is checked first.
    bool any = false;
    for (const Point& p : visPoints) any = any || usable(p);
    if (!any) {
        eng::Log::Warning("MazeGenerator2d: no free cell for the last item");
        return;
    }
    int i = 0;
    do {
        i = eng::Random::Range(0, static_cast<int>(visPoints.size()));
    } while (!usable(visPoints[i]));
    PlaceOne(visPoints[i], templates, placed, spawn);
    // The fallback settles the whole remainder with one item: 5 items and 3 usable dead ends lead
    // to 4 spawn calls.
    itemCount = 0;
}

void MazePopulation::PlaceOne(Point cell, int templates, int& placed, const SpawnItem& spawn) const {
    int t = eng::Random::Range(0, templates);
    // Only a successful spawn counts as placed, while the caller's itemCount falls either way.
    if (spawn(t, cell)) placed += 1;
}

void MazePopulation::PlaceZombies(int& zombies, Point s, Point e, const SpawnAt& spawn) {
    // Interior cells only, and none within the clearance of the entrance.
    const int x0 = static_cast<int>(std::trunc(s.x)), x1 = static_cast<int>(std::trunc(e.x));
    // Columns run from s to e but rows from e to s. With s.x = -4.5 and e.x = 4.5, x goes from -4
    // to 3 and the candidates from -3.5 to 3.5.
    const int y0 = static_cast<int>(std::trunc(e.y)), y1 = static_cast<int>(std::trunc(s.y));
    auto farEnough = [&](Point c) { return Point::Distance(c, s) > kZombieClearance; };
    bool any = false;
    for (int x = x0; x < std::max(x1, x0 + 1); ++x)
        for (int y = y0; y < std::max(y1, y0 + 1); ++y) any = any || farEnough(Point{x + 0.5f, y + 0.5f});
    if (zombies > 0 && !any) {
        eng::Log::Warning("MazeGenerator2d: no cell far enough from the entrance, the level gets no zombies");
        zombies = 0;
    }
    while (zombies > 0) {
        int x = eng::Random::Range(x0, x1);
        int y = eng::Random::Range(y0, y1);
        Point candidate{x + 0.5f, y + 0.5f};
        // A cell too near is redrawn without using up a zombie.
        if (!farEnough(candidate)) continue;
        spawn(candidate);
        zombies -= 1;
    }
}
