// ScreenRatio: the 4:3 fit, applied once at creation.
#include "ui/ScreenRatio.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

// Checks the screen once and changes the transform only when it is narrow enough.
void ScreenRatio::Awake() {
    if (eng::Engine* e = eng::Engine::current())
        Apply(static_cast<float>(e->screenWidth()), static_cast<float>(e->screenHeight()));
}

bool ScreenRatio::Apply(float width, float height) {
    // 1024 x 768 gives 1.3333 and is fitted; 1920 x 1080 gives 1.78 and is not.
    if (height <= 0 || width / height > kNarrowRatio) return false;
    transform().SetLocalScale({0.86f, 0.86f, 1});
    transform().SetLocalPosition({0, -0.78f, 0});
    return true;
}
