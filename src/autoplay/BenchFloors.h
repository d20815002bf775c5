// The floors the benchmarks print beside their figures: the least the same work can cost
// on this machine, measured in the same run.
#pragma once

#include <string>

namespace eng {
class GameObject;
}

namespace BenchFloors {

// Vertices and triangle indices of the meshes at and below `root`: what a finished level
// draws, the count the vertex fill matches.
struct MeshCount {
    int vertices = 0, indices = 0;
};
MeshCount MeshesBelow(const eng::GameObject& root);

// A tight recursive backtracker over a size x size grid (bytes for cells and walls, an
// explicit stack, the shared random generator called directly): nanoseconds a cell.
double CarveNsPerCell(int size);
// The same over the shell of an n x n x n cube, in milliseconds for the whole carve.
double CarveCubeMs(int n);
// Filling fresh flat lists with `vertices` positions, texture coordinates and colours and
// `indices` triangle indices: milliseconds.
double VertexFillMs(int vertices, int indices);
// Runs the bare SDL start (tools/start_floor beside `exe`, a window when `window`): its
// milliseconds from main to its first frame and its peak resident memory, both negative
// when it cannot be run.
struct Start {
    double ms = -1, peakMiB = -1;
};
Start SdlStart(const std::string& exe, bool window);

}  // namespace BenchFloors
