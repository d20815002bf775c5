// The maze generator's scene data: tile, door and torch templates, the maze parent, the
// loading display, the reverb zone and the wall materials.
#pragma once

class MazeGenerator2d;

namespace eng {
class Scene;
}

namespace scene {

// Builds everything the generator's scene fields name and wires it into `generator`,
// which must already sit on the main camera object: the loading display becomes a child
// of that object so that it stays in view. Also names layer 8 "Walls" if nothing has.
void BuildMazeTemplates(eng::Scene& scene, MazeGenerator2d& generator);

}  // namespace scene
