// Fitting a rectangle to its content.
#include "engine/ui/UIContentSizeFitter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"

namespace eng {
namespace {
// Sets a rectangle's width and height from the label on the same object, each axis under its own
// fit mode. Attached fitters sit in a shared list of raw pointers. all() returns that list by
// reference, so attaching or detaching a fitter while looping over it invalidates the loop.
std::vector<UIContentSizeFitter*>& Registry() {
    static std::vector<UIContentSizeFitter*> all;
    return all;
}

// Only labels report a content size; anything else fits to nothing.
float SizeFor(const UILabel* label, UIContentSizeFitter::FitMode mode, int axis) {
    // MinSize gives 0 even when there is a label.
    if (!label || mode != UIContentSizeFitter::FitMode::PreferredSize) return 0;
    return axis == 0 ? label->preferredWidth() : label->preferredHeight();
}
}  // namespace

void UIContentSizeFitter::OnAttached() { Registry().push_back(this); }
void UIContentSizeFitter::OnDetached() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}
const std::vector<UIContentSizeFitter*>& UIContentSizeFitter::all() { return Registry(); }

void UIContentSizeFitter::Apply() {
    UIRect* rect = gameObject().GetComponent<UIRect>();
    if (!rect) return;
    const UILabel* label = gameObject().GetComponent<UILabel>();
    // The width is set before the label is asked for its preferred height, so a height that
    // depends on the width sees the new one.
    if (horizontalFit != FitMode::Unconstrained) rect->SetSizeWithCurrentAnchors(0, SizeFor(label, horizontalFit, 0));
    if (verticalFit != FitMode::Unconstrained) rect->SetSizeWithCurrentAnchors(1, SizeFor(label, verticalFit, 1));
}

}  // namespace eng
