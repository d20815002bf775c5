// Where a finished maze's key, items and zombies go; making the objects stays with the caller.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "maze/MazeGridViews.h"

// The choices of populating a level and their draws from the shared generator, in the order
// a level has always made them. It reads the finished maze (its size and doors, in grid
// coordinates) and updates the lists and counts it is handed, which are the generator's.
class MazePopulation {
public:
    using Point = eng::Vec2;
    // Makes the key or a zombie at a point; true when it was made.
    using SpawnAt = std::function<bool(Point at)>;
    // Makes item template `index` at a cell; true when it was made.
    using SpawnItem = std::function<bool(int index, Point cell)>;

    // Units: zombies start farther than this from the entrance.
    static constexpr float kZombieClearance = 5.0f;

    MazePopulation(int size, Point startPoint, Point endPoint) : size_(size), start_(startPoint), end_(endPoint) {}

    // The first dead end in carving order that is no door and lies farther than half the
    // size from the entrance gets the key and leaves `deadEnds`; returns it, or (0, 0)
    // when none qualifies.
    Point PlaceKey(std::vector<Point>& deadEnds, const SpawnAt& spawnKey) const;
    // While items are owed: random dead ends off the doors (each leaves `deadEnds`), then,
    // once they are used up, exactly one more item on a random carved cell off the doors
    // and `keyPos`. `itemCount` counts down what is owed, `placed` up what was made.
    void PlaceItems(std::vector<Point>& deadEnds, const CellPoints& visPoints, Point keyPos, int templates,
                    int& itemCount, int& placed, const SpawnItem& spawn) const;
    // Zombies on the centres of the interior cells between the entrance `s` and the exit
    // `e` (shifted coordinates) farther than the clearance from `s`; counts `zombies` down.
    static void PlaceZombies(int& zombies, Point s, Point e, const SpawnAt& spawn);

private:
    void PlaceOne(Point cell, int templates, int& placed, const SpawnItem& spawn) const;

    int size_;
    Point start_, end_;
};
