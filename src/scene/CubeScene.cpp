// The cube maze scene: one template per function, then the objects that use them.
#include "scene/CubeScene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "cubemaze/CubeViewControl.h"
#include "cubemaze/MazeGenerator3d2.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render3d/Camera3D.h"
#include "engine/render3d/DirectionalLight3D.h"
#include "engine/render3d/MeshRenderer3D.h"
#include "engine/render3d/Mesh3D.h"
#include "services/CapScreen.h"

namespace scene {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec3;

// Looks, as (r, g, b, a).
constexpr Color kStone{0.68f, 0.66f, 0.60f};
constexpr Color kCore{0.11f, 0.11f, 0.14f};
constexpr Color kStart{0.20f, 0.85f, 0.30f};
constexpr Color kEnd{0.92f, 0.18f, 0.16f};
// Faint enough that the walls behind read clearly, strong enough to see the pane.
constexpr Color kGlass{0.62f, 0.80f, 1.00f, 0.16f};

// Wall slabs, world units: thin across the cells they part, a little longer than a cell
// so that walls meeting at a corner close it.
constexpr float kWallThickness = 0.12f;
constexpr float kWallLength = 1.0f + kWallThickness;
// Markers fill about half a cell, so a wall beside them still shows.
constexpr float kMarkerSize = 0.5f;
// Beacons: world units. The column clears the cube's top by kBeaconAbove wherever the
// marker lies, thin enough to hide no passage; the block on top is the part seen first.
constexpr float kBeaconWidth = 0.14f;
constexpr float kBeaconAbove = 2.0f;
constexpr float kBeaconTop = 0.8f;
// Large faces are cut into pieces about this long (cells), at most kMaxCuts a side, so
// the far-to-near sort orders them against the small walls in front of them.
constexpr int kMaxCuts = 16;

// The camera looks down on the cube at this angle (degrees) and from a distance that
// fits the whole cube and its glass with a margin.
constexpr float kCameraPitch = 28.0f;
constexpr float kCameraYaw = -35.0f;
constexpr float kFieldOfView = 45.0f;
constexpr float kFitMargin = 1.15f;

GameObject* PieceTemplate(eng::Scene& scene, const char* name, std::shared_ptr<const eng::Mesh3D> mesh, Color color,
                          Vec3 scale, bool mazePart) {
    GameObject* t = scene.CreateTemplate(name);
    if (mazePart) t->tag = "MazePart";
    t->transform().SetLocalScale(scale);
    auto* r = t->AddComponent<eng::MeshRenderer3D>();
    r->mesh = std::move(mesh);
    r->color = color;
    return t;
}

void WallTemplates(eng::Scene& scene, MazeGenerator3d2& gen) {
    auto box = std::make_shared<const eng::Mesh3D>(eng::Mesh3D::Box());
    // wallX parts cells that differ in y, wallY in x, wallZ in z.
    gen.wallX = PieceTemplate(scene, "wallX", box, kStone, {kWallLength, kWallThickness, kWallLength}, true);
    gen.wallY = PieceTemplate(scene, "wallY", box, kStone, {kWallThickness, kWallLength, kWallLength}, true);
    gen.wallZ = PieceTemplate(scene, "wallZ", box, kStone, {kWallLength, kWallLength, kWallThickness}, true);
}

// Deep in a large cube the markers hide behind the walls: each carries a beacon, a thin
// column rising from it to a bright block above the cube's top, seen from every side.
void AddBeacon(eng::Scene& scene, GameObject& marker, Color color, int size) {
    const float s = kMarkerSize;  // the marker's scale: children count in its units
    const float rise = static_cast<float>(size) + kBeaconAbove;
    const int cuts = std::clamp(size, 1, kMaxCuts);
    // Wider in a larger cube, which the camera sees from farther away.
    const float width = kBeaconWidth * std::max(1.0f, static_cast<float>(size) / 6.0f);
    auto column = std::make_shared<const eng::Mesh3D>(eng::Mesh3D::Box(1, cuts, 1));
    GameObject* c = scene.CreateTemplate("Beacon", &marker.transform());
    c->transform().SetLocalPosition({0, 0.5f * rise / s, 0});
    c->transform().SetLocalScale({width / s, rise / s, width / s});
    auto* cr = c->AddComponent<eng::MeshRenderer3D>();
    cr->mesh = std::move(column);
    cr->color = Color{color.r, color.g, color.b, 0.75f};
    GameObject* top = scene.CreateTemplate("BeaconTop", &marker.transform());
    top->transform().SetLocalPosition({0, rise / s, 0});
    top->transform().SetLocalScale(Vec3::One() * (std::max(kBeaconTop, 2 * width) / s));
    auto* tr = top->AddComponent<eng::MeshRenderer3D>();
    tr->mesh = std::make_shared<const eng::Mesh3D>(eng::Mesh3D::Box());
    tr->color = Color{std::min(1.0f, color.r * 1.2f), std::min(1.0f, color.g * 1.2f), std::min(1.0f, color.b * 1.2f)};
}

void MarkerTemplates(eng::Scene& scene, MazeGenerator3d2& gen, int size) {
    auto box = std::make_shared<const eng::Mesh3D>(eng::Mesh3D::Box());
    const Vec3 s{kMarkerSize, kMarkerSize, kMarkerSize};
    // Tagged as maze parts so the centring carries them along with the walls.
    gen.startTemplate = PieceTemplate(scene, "startTemplate", box, kStart, s, true);
    gen.endTemplate = PieceTemplate(scene, "endTemplate", box, kEnd, s, true);
    AddBeacon(scene, *gen.startTemplate, kStart, size);
    AddBeacon(scene, *gen.endTemplate, kEnd, size);
}

void CoreTemplate(eng::Scene& scene, MazeGenerator3d2& gen, int size) {
    const int cuts = std::clamp(size - 2, 1, kMaxCuts);
    auto box = std::make_shared<const eng::Mesh3D>(eng::Mesh3D::Box(cuts, cuts, cuts));
    gen.coreCube = PieceTemplate(scene, "coreCube", box, kCore, Vec3::One(), false);
}

void GlassTemplate(eng::Scene& scene, MazeGenerator3d2& gen, int size) {
    const int cuts = std::clamp(size, 1, kMaxCuts);
    // The panes' top and bottom rims are thin strips; their long side is all they need.
    auto box = std::make_shared<const eng::Mesh3D>(eng::Mesh3D::Box(cuts, 1, cuts));
    gen.glass = PieceTemplate(scene, "glass", box, kGlass, Vec3::One(), false);
}

float FitDistance(int size) {
    // The glass box's corners reach sqrt(2) * (size / 2 + gap) sideways and size / 2 up.
    const float half = 0.5f * static_cast<float>(size) + 0.2f;
    const float radius = std::sqrt(3.0f) * half;
    return kFitMargin * radius / std::sin(0.5f * kFieldOfView * eng::kDeg2Rad);
}

void CameraObject(eng::Scene& scene, GameObject* mazeParent, int size) {
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetEulerAngles({kCameraPitch, kCameraYaw, 0});
    auto* camera = cam->AddComponent<eng::Camera3D>();
    camera->fieldOfView = kFieldOfView;
    cam->AddComponent<CapScreen>();
    auto* view = cam->AddComponent<CubeViewControl>();
    view->target = mazeParent;
    view->distance = FitDistance(size);
    view->minDistance = 0.4f * view->distance;
    view->maxDistance = 3.0f * view->distance;
}

void LightObject(eng::Scene& scene) {
    GameObject* light = scene.CreateObject("Directional Light");
    // From above, behind the viewer's left shoulder: three faces in three shades.
    light->transform().SetEulerAngles({50, 30, 0});
    light->AddComponent<eng::DirectionalLight3D>();
}

}  // namespace

void BuildCubeScene(eng::Engine& engine, int size) {
    eng::Scene& scene = engine.scene();
    GameObject* mazeParent = scene.CreateObject("MazeParent");
    GameObject* holder = scene.CreateObject("CubeMaze");
    auto* gen = holder->AddComponent<MazeGenerator3d2>();
    gen->size = size;
    gen->randomize = true;
    gen->mazeParent = mazeParent;
    WallTemplates(scene, *gen);
    MarkerTemplates(scene, *gen, size);
    CoreTemplate(scene, *gen, size);
    GlassTemplate(scene, *gen, size);
    LightObject(scene);
    CameraObject(scene, mazeParent, size);
}

}  // namespace scene
