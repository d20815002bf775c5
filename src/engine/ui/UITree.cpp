// The walk over canvases that drawing and hit tests share.
#include "engine/ui/UITree.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UICanvasGroup.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScrollList.h"

namespace eng {
namespace {
// Applies the object's own groups to the node.
void ApplyGroups(const GameObject& o, UINode& node) {
    // The factors multiply onto what came from above: 0.5 under 0.5 gives 0.25. A group can stop
    // hits but cannot allow them again once one above has stopped them.
    for (UICanvasGroup* g : o.GetComponents<UICanvasGroup>()) {
        if (!g->enabled()) continue;
        node.alpha *= Clamp01(g->alpha);
        node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
    }
}

bool ClipsChildren(const GameObject& o) {
    auto* s = o.GetComponent<UIScrollList>();
    return s && s->enabled();
}
}  // namespace

void UITree::WalkFrom(const GameObject& object, const UINode& node, const std::function<void(const UINode&)>& visit) {
    visit(node);
    // The list's own box goes into the children's clip, not into its own. Nested lists narrow to
    // the overlap of their boxes, while the list itself keeps the clip from above.
    std::optional<UIBox> childClip = node.clip;
    if (ClipsChildren(object)) {
        UIBox own = node.placement.box();
        childClip = childClip ? childClip->Intersect(own) : own;
    }
    for (Transform* t : object.transform().children()) {
        GameObject& child = t->gameObject();
        // Skipping an inactive or dying child drops its whole subtree. A nested canvas is left out
        // because walking it here as well would draw it twice.
        if (!child.activeSelf() || child.destroyPending() || child.GetComponent<UICanvas>()) continue;
        // A copy per child keeps one sibling's placement and alpha from reaching the next. A child
        // without a UIRect keeps its parent's placement.
        UINode next = node;
        next.object = &child;
        next.clip = childClip;
        if (const UIRect* r = child.GetComponent<UIRect>()) {
            Vec3 s = child.transform().localScale();
            next.placement =
                node.placement.Child(r->anchorMin, r->anchorMax, r->pivot, r->sizeDelta, r->anchoredPosition, {s.x, s.y});
        }
        ApplyGroups(child, next);
        WalkFrom(child, next, visit);
    }
}

void UITree::Walk(const UICanvas& canvas, const std::function<void(const UINode&)>& visit) {
    const GameObject& root = canvas.gameObject();
    if (!canvas.isActiveAndEnabled()) return;
    UINode node;
    node.object = const_cast<GameObject*>(&root);
    node.placement = canvas.placement();
    // Groups above the canvas object count too.
    node.alpha = UICanvasGroup::AlphaOf(root);
    node.blocksRaycasts = UICanvasGroup::BlocksRaycastsOf(root);
    WalkFrom(root, node, visit);
}

GameObject* UITree::Raycast(Vec2 screen) {
    GameObject* hit = nullptr;
    for (UICanvas* canvas : UICanvas::Sorted()) {
        Vec2 p = canvas->ScreenToCanvas(screen);
        Walk(*canvas, [&](const UINode& n) {
            // p is in canvas units, like the boxes. Later visits draw over earlier ones, so the
            // last match overwrites hit and the topmost object wins.
            if (!n.blocksRaycasts || (n.clip && !n.clip->Contains(p)) || !n.placement.box().Contains(p)) return;
            for (UIGraphic* g : n.object->GetComponents<UIGraphic>())
                if (g->enabled() && g->raycastTarget) {
                    hit = n.object;
                    // Leaves the visitor for this node; the walk goes on.
                    return;
                }
        });
    }
    return hit;
}

void UITree::BuildDrawList(UIDrawList& out) {
    for (UICanvas* canvas : UICanvas::Sorted()) {
        const float scale = canvas->scaleFactor();
        Walk(*canvas, [&](const UINode& n) {
            for (UIGraphic* g : n.object->GetComponents<UIGraphic>()) {
                if (!g->enabled()) continue;
                UIEmitContext ctx{n.placement, scale, n.alpha, std::nullopt};
                // The clip is turned from canvas units into scaled ones here, while the placement
                // goes along unscaled with the scale beside it.
                if (n.clip) ctx.clip = n.clip->Scaled(scale);
                g->Emit(out, ctx);
            }
        });
    }
}

}  // namespace eng
