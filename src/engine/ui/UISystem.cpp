// Pointer dispatch to UI elements, per-frame layout and drawing of the UI.
#include "engine/ui/UISystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIContentSizeFitter.h"
#include "engine/ui/UIInputDispatcher.h"
#include "engine/ui/UIPointerHandler.h"
#include "engine/ui/UIRasterMetrics.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScrollList.h"
#include "engine/ui/UITree.h"

namespace eng {
namespace {

// The nearest enabled component of type T at or above `from`, up to its canvas.
template <class T>
Component* NearestAbove(GameObject* from) {
    // A null `from` skips the loop and gives nullptr. The canvas object's own components are still
    // tested before the walk stops there.
    for (GameObject* o = from; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled() && dynamic_cast<T*>(c.get())) return c.get();
        if (o->GetComponent<UICanvas>()) break;
    }
    return nullptr;
}

}  // namespace

UISystem::UISystem() = default;

UISystem::~UISystem() { DetachFromRenderer(); }

// Called every frame, and returns at once while the active render system is unchanged. With none
// active it stays detached, and a later frame picks up a new one.
void UISystem::AttachToRenderer() {
    RenderSystem* rs = RenderSystem::active();
    if (rs == renderSystem_) return;
    DetachFromRenderer();
    renderSystem_ = rs;
    if (!rs) return;
    rs->AddOverlay(&overlay_, kOverlayOrder);
    if (TextRasterizer* text = rs->device().textRasterizer()) {
        UITextMetrics::Set(std::make_shared<UIRasterMetrics>(*text));
        // The metrics hold a reference to the device's rasterizer. This flag makes
        // DetachFromRenderer withdraw them, and keeps it from clearing metrics that this system
        // did not install.
        installedMetrics_ = true;
    }
}

void UISystem::DetachFromRenderer() {
    // Only a render system that is still the running one may be touched: one added
    // before this system is already gone when this one is freed.
    if (renderSystem_ && renderSystem_ == RenderSystem::active()) renderSystem_->RemoveOverlay(&overlay_);
    renderSystem_ = nullptr;
    if (installedMetrics_) UITextMetrics::Set(nullptr);
    installedMetrics_ = false;
}

void UISystem::OnInput(Engine&) {
    // Gates new presses and clicks only; a press already under way still gets its drags and its
    // release after the dispatcher goes off.
    const bool dispatching = UIInputDispatcher::Current() != nullptr;
    const Vec2 pos = Input::mousePosition();
    if (Input::GetMouseButtonDown(0) && dispatching) PointerDown(pos);
    if (pointerDown_ && Input::GetMouseButton(0)) PointerHeld(pos, Time::unscaledDeltaTime());
    // The button simply not being held also ends the press, so a missed up event cannot leave a
    // handler stuck down.
    if (pointerDown_ && (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0))) PointerUp(pos, dispatching);
}

// Resolves one hit to two independent targets. For a pointer handler inside a scroll list, the
// handler becomes pressed_ and the list dragger_, so the same press can end as a click or turn
// into a drag.
void UISystem::PointerDown(Vec2 pos) {
    GameObject* hit = UITree::Raycast(pos);
    pressed_ = NearestAbove<UIPointerHandler>(hit);
    dragger_ = NearestAbove<UIDragHandler>(hit);
    pressPos_ = lastPos_ = pos;
    dragVelocity_ = {};
    pointerDown_ = true;
    dragging_ = false;
    if (auto* h = dynamic_cast<UIPointerHandler*>(pressed_.get())) h->OnPointerDown();
}

void UISystem::PointerHeld(Vec2 pos, float dt) {
    auto* drag = dynamic_cast<UIDragHandler*>(dragger_.get());
    if (!drag) return;
    if (!dragging_ && Vec2::Distance(pos, pressPos_) > kDragThreshold) {
        dragging_ = true;
        drag->OnBeginDrag();
    }
    if (!dragging_) return;
    // lastPos_ stays at the press position until the threshold is passed, so the first delta
    // covers the whole distance moved so far and the content catches up with the pointer.
    Vec2 delta = pos - lastPos_;
    lastPos_ = pos;
    if (delta.x != 0 || delta.y != 0) {
        drag->OnDrag(delta);
        // Only the latest move counts: 12 pixels in 0.016 s give 750 pixels per second. A held
        // frame without movement resets this to zero, so pausing before the release leaves no
        // glide.
        if (dt > 0) dragVelocity_ = delta / dt;
    } else {
        dragVelocity_ = {};
    }
}

void UISystem::PointerUp(Vec2 pos, bool dispatching) {
    pointerDown_ = false;
    if (dragging_)
        if (auto* drag = dynamic_cast<UIDragHandler*>(dragger_.get())) drag->OnEndDrag(dragVelocity_);
    // Kept to compare with the handle after OnPointerUp, which may run code that destroys the
    // component; `h` is used again only if the two still match.
    Component* pressed = pressed_.get();
    if (auto* h = dynamic_cast<UIPointerHandler*>(pressed)) {
        h->OnPointerUp();
        // The release may have switched things off: look again before the click.
        if (dispatching && !dragging_ && UIInputDispatcher::Current() && pressed_.get() == pressed &&
            NearestAbove<UIPointerHandler>(UITree::Raycast(pos)) == pressed && h->AcceptsPointer())
            h->OnPointerClick();
    }
    pressed_.reset();
    dragger_.reset();
    dragging_ = false;
}

void UISystem::OnLateUpdate(Engine&, float) {
    // Both loops walk a copy of the registry, so components attached or detached along the way
    // cannot invalidate the iteration. Fitters go before scroll lists so that the bounds are
    // checked against content sizes fitted this frame.
    for (UIContentSizeFitter* f : std::vector<UIContentSizeFitter*>(UIContentSizeFitter::all()))
        if (f->isActiveAndEnabled()) f->Apply();
    const float dt = Time::unscaledDeltaTime();
    for (UIScrollList* s : std::vector<UIScrollList*>(UIScrollList::all()))
        if (s->isActiveAndEnabled()) s->Step(dt);
    AttachToRenderer();
    // Built last, from the settled layout, and from scratch each frame, so changed elements need
    // no marking.
    drawList_.Clear();
    UITree::BuildDrawList(drawList_);
}

}  // namespace eng
