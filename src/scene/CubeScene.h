// Builds the cube maze's own scene: camera, light, the generator and its templates.
#pragma once

namespace eng {
class Engine;
}

namespace scene {

// Cube edges the scene accepts, in cells.
constexpr int kCubeSizeMin = 2;
constexpr int kCubeSizeMax = 30;
constexpr int kCubeSizeDefault = 8;

// Creates the objects; the maze is carved when the scene starts. `size` must lie in
// kCubeSizeMin..kCubeSizeMax (the command line checks it).
void BuildCubeScene(eng::Engine& engine, int size);

}  // namespace scene
