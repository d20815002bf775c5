// Dragging, gliding and bounding a scroll list's content.
#include "engine/ui/UIScrollList.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIRect.h"

namespace eng {
namespace {
// Moves a content rectangle through its anchoredPosition, either straight from drag deltas or from
// the velocity that OnEndDrag leaves for Step. Input arrives in screen pixels, and PixelsPerUnit
// converts it to units of the content's parent frame. KeepInBounds follows both kinds of move and
// zeroes the velocity on an axis it has to correct. Attached lists sit in a shared registry, which
// the UI system walks to step them.
std::vector<UIScrollList*>& Registry() {
    static std::vector<UIScrollList*> all;
    return all;
}
// Below this speed (canvas units per second) gliding stops rather than creeping.
constexpr float kRestSpeed = 1.0f;
}  // namespace

void UIScrollList::OnAttached() { Registry().push_back(this); }
void UIScrollList::OnDetached() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}
const std::vector<UIScrollList*>& UIScrollList::all() { return Registry(); }

Vec2 UIScrollList::PixelsPerUnit() const {
    UIRect* c = content.get();
    UICanvas* canvas = c ? c->canvas() : nullptr;
    const Transform* parent = c ? c->gameObject().transform().parent() : nullptr;
    // The parent's frame is the right one because anchoredPosition is applied before the content's
    // own scale. A result of {0, 0} tells callers that no conversion is possible.
    auto frame = parent ? UIRect::PlacementOf(parent->gameObject()) : std::nullopt;
    if (!canvas || !frame) return {0, 0};
    float s = canvas->scaleFactor();
    return {std::abs(frame->scale.x) * s, std::abs(frame->scale.y) * s};
}

void UIScrollList::MoveContent(Vec2 units) {
    UIRect* c = content.get();
    if (!c) return;
    if (horizontal) c->anchoredPosition.x += units.x;
    if (vertical) c->anchoredPosition.y += units.y;
}

void UIScrollList::OnBeginDrag() {
    dragging_ = true;
    velocity = {};
}

void UIScrollList::OnDrag(Vec2 delta) {
    Vec2 ppu = PixelsPerUnit();
    if (ppu.x <= 0 || ppu.y <= 0) return;
    MoveContent({delta.x / ppu.x, delta.y / ppu.y});
    KeepInBounds();
}

void UIScrollList::OnEndDrag(Vec2 screenVelocity) {
    dragging_ = false;
    Vec2 ppu = PixelsPerUnit();
    velocity = (inertia && ppu.x > 0 && ppu.y > 0) ? Vec2{screenVelocity.x / ppu.x, screenVelocity.y / ppu.y} : Vec2{};
    // MoveContent ignores a locked axis, yet its velocity would still count in Step's rest test.
    if (!horizontal) velocity.x = 0;
    if (!vertical) velocity.y = 0;
}

void UIScrollList::Step(float dt) {
    if (!dragging_ && (velocity.x != 0 || velocity.y != 0)) {
        MoveContent(velocity * dt);
        // Raising the rate to dt makes the decay independent of frame rate: at 0.135, two steps of
        // 0.5 s keep about 0.367 each, 0.135 together. The clamp stops a rate above 1 from
        // speeding the glide up.
        velocity *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        if (velocity.Length() < kRestSpeed) velocity = {};
    }
    // Runs at rest too, since the content or the view may have changed size without any scrolling.
    KeepInBounds();
}

void UIScrollList::KeepInBounds() {
    UIRect* c = content.get();
    if (!c) return;
    auto viewFrame = UIRect::PlacementOf(gameObject());
    auto contentFrame = c->placement();
    Vec2 ppu = PixelsPerUnit();
    UICanvas* canvas = c->canvas();
    if (!viewFrame || !contentFrame || !canvas || ppu.x <= 0 || ppu.y <= 0) return;
    UIBox view = viewFrame->box(), box = contentFrame->box();
    float s = canvas->scaleFactor();
    // Shifts in canvas units; content smaller than the view rests at its top-left.
    auto shiftFor = [](float viewLo, float viewHi, float lo, float hi, bool alignHigh) {
        // Content 0..80 in a view 0..100 shifts by 20 with alignHigh, to touch the top, and by 0
        // without it.
        if (hi - lo <= viewHi - viewLo) return alignHigh ? viewHi - hi : viewLo - lo;
        // Larger content moves only to close a gap: at -150..90 in a view 0..100 it shifts by 10.
        if (hi < viewHi) return viewHi - hi;
        if (lo > viewLo) return viewLo - lo;
        return 0.0f;
    };
    if (horizontal) {
        float dx = shiftFor(view.min.x, view.max.x, box.min.x, box.max.x, false);
        if (dx != 0) {
            // s / ppu.x is one over the parent's absolute scale, so under a parent scale of 2 a
            // shift of 10 canvas units changes anchoredPosition by 5.
            c->anchoredPosition.x += dx * s / ppu.x;
            velocity.x = 0;
        }
    }
    if (vertical) {
        float dy = shiftFor(view.min.y, view.max.y, box.min.y, box.max.y, true);
        if (dy != 0) {
            c->anchoredPosition.y += dy * s / ppu.y;
            velocity.y = 0;
        }
    }
}

void UIScrollList::RemapReferences(const CloneMap& map) { map.Fix(content); }

void UIScrollList::Dump(nlohmann::json& out) const {
    out["velocity"] = {velocity.x, velocity.y};
    out["dragging"] = dragging_;
}

}  // namespace eng
