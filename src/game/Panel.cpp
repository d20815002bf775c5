// The dialog node's closing report.
#include "game/Panel.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NamedOperations.h"
#include "engine/render/Camera.h"
#include "game/MainControl.h"

namespace {
// Looks the controller up afresh on each call; a missing main camera and a missing component both
// end in the warning and nullptr, so callers must test the result.
MainControl* FlowController() {
    eng::Camera* cam = eng::Camera::main();
    MainControl* mc = cam ? cam->gameObject().GetComponent<MainControl>() : nullptr;
    if (!mc) eng::Log::Warning("Panel: no flow controller on the main camera");
    return mc;
}
}  // namespace

void Panel::IfClose() {
    MainControl* mc = FlowController();
    if (!mc) return;
    if (isFinalPanel) mc->FinalDialogClosed();
    else mc->DialogClosed();
}

// The table is built once and shared by all panels, so entries must not capture a panel; the
// current one is passed in as *this.
bool Panel::Call(std::string_view operation) {
    static const NamedOperation<Panel> kOperations[] = {
        {"IfClose", RunMember<&Panel::IfClose>},
        {"Death",
         [](Panel&) {
             // Only queues the action: it runs 0.2 s later on the controller, whichever panel
             // asked.
             if (MainControl* mc = FlowController()) mc->RoutineStarter("Death");
         }},
    };
    return RunNamed(kOperations, *this, operation);
}

void Panel::Dump(nlohmann::json& out) const { out["isFinalPanel"] = isFinalPanel; }
