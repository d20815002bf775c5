// Sizes its rectangle to the preferred or minimum size of the label on the same object.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace eng {

// Applied by the UI system every frame before drawing, and at once by Apply().
class UIContentSizeFitter : public Component {
    TW_COMPONENT(UIContentSizeFitter)
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Resizes the rectangle now; nothing without a rectangle.
    void Apply();

    static const std::vector<UIContentSizeFitter*>& all();

protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace eng
