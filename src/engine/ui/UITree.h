// Walks the UI of every canvas in drawing order, for drawing and for pointer hits.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/Math.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIPlacement.h"

namespace eng {

class GameObject;
class UICanvas;

// One active object inside a canvas, as the walk reaches it.
struct UINode {
    GameObject* object = nullptr;
    UIPlacement placement;      // canvas units
    float alpha = 1;            // product of the groups at and above it
    bool blocksRaycasts = true; // every group at and above it lets hits land
    std::optional<UIBox> clip;  // canvas units: the scroll lists above it
};

class UITree {
public:
    // Visits the canvas object and every active object below it, parent before
    // children, children in order (the drawing order). A canvas nested inside is left
    // to its own walk.
    static void Walk(const UICanvas& canvas, const std::function<void(const UINode&)>& visit);
    // The topmost object under a screen point (pixels, bottom-left origin) whose
    // drawing element takes hits, over all canvases; nullptr when none.
    static GameObject* Raycast(Vec2 screen);
    // Every canvas's drawing steps, in order.
    static void BuildDrawList(UIDrawList& out);

private:
    static void WalkFrom(const GameObject& object, const UINode& node, const std::function<void(const UINode&)>& visit);
};

}  // namespace eng
