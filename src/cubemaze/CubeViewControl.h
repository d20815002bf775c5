// Lets the player look at the cube maze: drag to turn it, wheel or pinch to zoom, escape quits.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

// Sits on the camera object. The camera stays on its line of sight through the origin
// at `distance`; the cube itself turns, so the light stays where it is and the faces
// change their shade as they come round.
class CubeViewControl : public eng::Behaviour {
    TW_COMPONENT(CubeViewControl)
public:
    // What a drag turns: the maze's parent.
    eng::Handle<eng::GameObject> target;
    // Camera to origin, world units.
    float distance = 20.0f;
    float minDistance = 5.0f;
    float maxDistance = 80.0f;
    // Degrees turned per pixel dragged: a drag across half a 1280-pixel screen turns
    // the cube about half a turn.
    float degreesPerPixel = 0.28f;
    // Distance factor per wheel notch toward the user; a notch away divides by it.
    float zoomPerNotch = 1.1f;

    void Start() override;
    void Update() override;
    void Dump(nlohmann::json& out) const override;
    void RemapReferences(const eng::CloneMap& map) override;

    // Turns the target as a drag by `pixels` (screen, y up) would.
    void Turn(eng::Vec2 pixels);
    // Multiplies the distance by `factor`, kept within the limits, and moves the camera.
    void Zoom(float factor);

private:
    void PlaceCamera();
    // The two fingers' distance in the previous frame; 0 when two were not down.
    float pinchPixels_ = 0;
};
