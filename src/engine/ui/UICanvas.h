// The root of a UI: scales a reference resolution of canvas units to the window.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UIPlacement.h"

namespace eng {

// Canvas units have their origin at the bottom-left corner of the screen, y up. The
// canvas is as large as the screen divided by the scale factor; the factor blends the
// width and height ratios of screen to reference resolution (logarithmically, so that
// twice too wide and twice too tall cancel).
class UICanvas : public Component {
    TW_COMPONENT(UICanvas)
public:
    Vec2 referenceResolution{1280, 720};  // canvas units the layouts are drawn for
    // 0 keeps the reference width, 1 the reference height; 0.5 shares the difference
    // between 4:3 tablets (a taller canvas) and long phones (a wider one).
    float matchWidthOrHeight = 0.5f;
    // Canvases draw in ascending order, and the last drawn takes pointer events first.
    int sortOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas in canvas units, and the screen it covers in pixels.
    Vec2 size() const;
    Vec2 screenSize() const;
    Vec2 CanvasToScreen(Vec2 p) const { return p * scaleFactor(); }
    Vec2 ScreenToCanvas(Vec2 p) const { return p / scaleFactor(); }
    // The canvas as the parent rectangle of its children.
    UIPlacement placement() const;

    // Live canvases in drawing order (sort order, then joining order).
    static std::vector<UICanvas*> Sorted();

    void Dump(nlohmann::json& out) const override;

protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace eng
