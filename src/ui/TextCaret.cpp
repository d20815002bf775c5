// The caret's blink: a triangle wave of twice the game time, shown in its upper half.
#include "ui/TextCaret.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UIImage.h"

void TextCaret::Update() {
    auto* image = gameObject().GetComponent<eng::UIImage>();
    if (!image) return;
    // Rises 0 -> 0.8 and falls back over 0.8 s of game time.
    const double t = std::fmod(2.0 * eng::Time::timeAsDouble(), 1.6);
    const double p = t < 0.8 ? t : 1.6 - t;
    image->color.a = p > 0.4 ? kOpacity : 0.0f;
}
