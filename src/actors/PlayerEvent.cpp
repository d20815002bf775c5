// Passes the player's trigger contacts to the player controller.
#include "actors/PlayerEvent.h"

#include "actors/Control2D.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

// The lookup runs once, so a controller added to the camera later is not found; the check in
// OnTriggerEnter2D then drops the player's contacts.
void PlayerEvent::Awake() {
    eng::Camera* cam = eng::Camera::main();
    scr = cam ? cam->gameObject().GetComponent<Control2D>() : nullptr;
    if (!scr) eng::Log::Warning("PlayerEvent: no Control2D on the main camera; pickups are ignored");
}

void PlayerEvent::OnTriggerEnter2D(eng::Collider2D& other) {
    if (scr) scr->EnterInTrigger(other);
}
