// LoadIndicator: clockwise jumps, standing still while the game clock is paused.
#include "ui/LoadIndicator.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "profile/Sys.h"

// Turns its object about the z axis by an angle computed afresh from the chosen clock each frame
// rather than added up, so uneven frame times cause no drift; x and y keep their values.
void LoadIndicator::Update() {
    const float t = realClock ? eng::Time::realtimeSinceStartup() : eng::Time::time();
    float z = Sys::StepAngle(-(t * angle * speed), -angle);
    eng::Vec3 e = transform().localEulerAngles();
    transform().SetLocalEulerAngles({e.x, e.y, z});
}

void LoadIndicator::Dump(nlohmann::json& out) const {
    out["angle"] = angle;
    out["speed"] = speed;
    out["realClock"] = realClock;
}
