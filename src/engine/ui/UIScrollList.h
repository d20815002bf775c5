// A scroll list: content dragged inside its rectangle, gliding on after release.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIPointerHandler.h"

namespace eng {

class UIRect;

// The content's rectangle moves by its anchored position and is kept covering the
// list's rectangle (or, when smaller, at its top-left). The list clips what its children
// draw, and the hits on them, to its own rectangle. Motion runs on the real-time clock.
class UIScrollList : public Component, public UIDragHandler {
    TW_COMPONENT(UIScrollList)
public:
    Handle<UIRect> content;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    // Share of the speed kept after one second of gliding.
    float decelerationRate = 0.135f;  // about a second and a half of visible glide
    // Canvas units per second (in the content's parent frame).
    Vec2 velocity;

    // Ends any gliding at once.
    void StopMovement() { velocity = {}; }
    bool dragging() const { return dragging_; }

    void OnBeginDrag() override;
    void OnDrag(Vec2 delta) override;
    void OnEndDrag(Vec2 screenVelocity) override;
    // Glides by `dt` seconds and keeps the content in bounds; the UI system calls it.
    void Step(float dt);

    static const std::vector<UIScrollList*>& all();
    void RemapReferences(const CloneMap& map) override;
    void Dump(nlohmann::json& out) const override;

protected:
    void OnAttached() override;
    void OnDetached() override;

private:
    // Screen pixels per unit of the content's anchored position, per axis.
    Vec2 PixelsPerUnit() const;
    void MoveContent(Vec2 units);
    void KeepInBounds();
    bool dragging_ = false;
};

}  // namespace eng
