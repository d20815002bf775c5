// The UI's part of the frame: pointer dispatch, layout and scrolling, and the draw list.
#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRenderOverlay.h"

namespace eng {

class Component;
class RenderSystem;

// Add it after the InputSystem, so that it reads this frame's pointer. Pointer events
// reach UI elements only while a UIInputDispatcher is on: a press goes to the nearest
// pointer handler above the topmost hit element, the release to the same handler, and
// a release over the same handler with no drag in between is a click. The UI draws
// over the world as an overlay of the RenderSystem, whichever of the two was added first.
class UISystem : public System {
public:
    UISystem();
    ~UISystem() override;
    const char* Name() const override { return "UI"; }

    void OnInput(Engine& engine) override;
    // Content-size fitters, scroll lists on the real-time clock, then the draw list that
    // the render pass of this frame shows.
    void OnLateUpdate(Engine& engine, float dt) override;

    // The steps of this frame's UI.
    const UIDrawList& drawList() const { return drawList_; }
    // Draw order of the UI among the render system's overlays.
    static constexpr int kOverlayOrder = 100;

    // Pointer travel, in screen pixels, beyond which a press becomes a drag.
    static constexpr float kDragThreshold = 10.0f;  // a fingertip's wobble on a phone

private:
    void PointerDown(Vec2 pos);
    void PointerHeld(Vec2 pos, float dt);
    void PointerUp(Vec2 pos, bool dispatching);
    // Joins the render system of the running engine, and measures text with its fonts.
    void AttachToRenderer();
    void DetachFromRenderer();

    UIDrawList drawList_;
    UIRenderOverlay overlay_{drawList_};
    RenderSystem* renderSystem_ = nullptr;
    bool installedMetrics_ = false;
    Handle<Component> pressed_;  // a UIPointerHandler
    Handle<Component> dragger_;  // a UIDragHandler
    Vec2 pressPos_, lastPos_, dragVelocity_;
    bool pointerDown_ = false;
    bool dragging_ = false;
};

}  // namespace eng
