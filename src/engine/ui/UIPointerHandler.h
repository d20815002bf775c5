// What UI components implement to take pointer presses and drags from the input dispatcher.
#pragma once

#include "engine/core/Math.h"

namespace eng {

// Presses go to the nearest handler at or above the topmost element under the pointer.
class UIPointerHandler {
public:
    // False while the handler must not react (a button that is not interactable).
    virtual bool AcceptsPointer() const = 0;
    virtual void OnPointerDown() {}
    // Sent once for every pointer-down that reached the handler, even when the
    // dispatcher was switched off in between, so held keys always learn of the release.
    virtual void OnPointerUp() {}
    // Released over the handler it was pressed on, without a drag in between.
    virtual void OnPointerClick() {}

protected:
    ~UIPointerHandler() = default;
};

// Drags go to the nearest drag handler above the element pressed, once the pointer
// has moved further than the drag threshold.
class UIDragHandler {
public:
    virtual void OnBeginDrag() {}
    // `delta` is the pointer's move since the last call, in screen pixels.
    virtual void OnDrag(Vec2 delta) = 0;
    // `velocity` is the pointer's speed at release, in screen pixels per second.
    virtual void OnEndDrag(Vec2 velocity) {}

protected:
    ~UIDragHandler() = default;
};

}  // namespace eng
