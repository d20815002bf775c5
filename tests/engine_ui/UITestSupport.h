// Shared fixture of the UI tests: a headless engine with the UI system and one canvas.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "support/TestEngine.h"

namespace ui_test {

class UITest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ui_ = engine().AddSystem<eng::UISystem>();
        canvasObject_ = scene().CreateObject("Canvas");
        canvas_ = canvasObject_->AddComponent<eng::UICanvas>();
    }

    // A rectangle of `size` canvas units anchored at `anchor` (also its pivot).
    eng::UIRect* Rect(const char* name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 size,
                      eng::Vec2 position = {}) {
        eng::GameObject* o = scene().CreateObject(name, parent ? &parent->transform() : &canvasObject_->transform());
        auto* r = o->AddComponent<eng::UIRect>();
        r->Anchor(anchor, size, position);
        return r;
    }
    // The same with an image on it, which takes pointer hits.
    eng::UIImage* Image(const char* name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 size,
                        eng::Vec2 position = {}) {
        return Rect(name, parent, anchor, size, position)->gameObject().AddComponent<eng::UIImage>();
    }

    // Press and release the primary pointer at a screen pixel, one frame apart.
    void Tap(eng::Vec2 screen) {
        input().FingerDown(0, screen);
        Frames(1);
        input().FingerUp(0);
        Frames(1);
    }
    void TapCentre(const eng::GameObject& o) { Tap(o.GetComponent<eng::UIRect>()->ScreenBox().center()); }

    eng::UISystem* ui_ = nullptr;
    eng::GameObject* canvasObject_ = nullptr;
    eng::UICanvas* canvas_ = nullptr;
};

}  // namespace ui_test
