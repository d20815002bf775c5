// Carves a maze over the six faces of a cube around a solid core, built from wall pieces.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "cubemaze/CellSet3d.h"
#include "cubemaze/WallList3d.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "maze/TakeList.h"

// Cells are integer points (x, y, z), each coordinate 0..size-1; shell cells have one
// coordinate at 0 or size-1, the rest are the core. A wall sits at the midpoint of the
// two cells it parts and stands while its list holds it. The wall lists are made at
// creation; the whole maze is carved, built and centred on the origin before the first
// frame, in that one frame, and never changes afterwards.
class MazeGenerator3d2 : public eng::Behaviour {
    TW_COMPONENT(MazeGenerator3d2)
public:
    using Point = eng::Vec3;
    using ObjectRef = eng::Handle<eng::GameObject>;

    MazeGenerator3d2() = default;
    MazeGenerator3d2(const MazeGenerator3d2&) = default;

    void Awake() override;
    void Start() override;

    // True when the carving counts `point` as visited (the core counts from the start).
    bool VisitedPoint(Point point) const;

    // The steps of the build, in the order Awake and Start run them.
    // Lists every wall between two shell cells, x fastest, then y, then z.
    void BuildWalls();
    // Places the markers, marks the core, carves to the end, places the walls, arranges.
    void Generate();
    // Adds every core cell to the visited cells.
    void MarkCore();
    // One carving step: moves to an open neighbour and removes the wall between, going
    // back to a branch point first when there is none; sets endGeneration when done.
    void ContinueBuild();
    // A copy of the wall piece at every standing wall.
    void PlaceWalls();
    // Centres the maze on the origin and adds the core block and the glass panes.
    void Arrange();

    void Dump(nlohmann::json& out) const override;
    void RemapReferences(const eng::CloneMap& map) override;

    // Scene values.
    bool randomize = false;
    int size = 8;
    ObjectRef wallX, wallY, wallZ;
    ObjectRef startTemplate, endTemplate;
    ObjectRef mazeParent;
    ObjectRef coreCube;
    ObjectRef glass;

    // Carving state.
    Point endPoint;
    Point startPoint;
    bool endGeneration = false;
    CellSet3d visPoints;
    WallList3d wallsX;  // between cells that differ in y, at (x, y + 0.5, z)
    WallList3d wallsY;  // between cells that differ in x, at (x + 0.5, y, z)
    WallList3d wallsZ;  // between cells that differ in z, at (x, y, z + 0.5)
    Point curPoint;
    // Branch points, resumed in random order.
    TakeList<Point> crossPoints;
    Point lastPoint;
    // Carving steps taken, each into a cell; the build ends with one per shell cell.
    int carvingSteps = 0;

    // The smallest cube that has a shell; smaller sizes build nothing.
    static constexpr int kMinSize = 2;

private:
    bool SizeUsable() const;
    // A copy of `piece` at `at` without rotation, or nothing (logged once) without one.
    eng::GameObject* Place(const ObjectRef& piece, const char* field, Point at);
    void RemoveWallBetween(Point from, Point to);
    bool wallsBuilt_ = false;
};
