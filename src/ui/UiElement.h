// An animated piece of an overlay screen: slides in and out along a marker, fades its group.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class UIRect;
}

// Every timing runs on the real-time clock, so the menu animates at the same speed while
// the game is paused or slowed. Positions are anchored positions in canvas units.
class UiElement : public eng::Behaviour {
    TW_COMPONENT(UiElement)
public:
    // Direction marker: the slide runs along its anchored position; none snaps to rest.
    eng::Handle<eng::UIRect> vector;
    bool action = false;
    eng::Vec3 currentPos;
    eng::Vec3 targetPos;
    eng::Vec3 startPosition;
    float startTimeHide = 0;
    bool init = false;
    eng::Handle<eng::UIRect> selfTransform;

    // Canvas units between the rest position and the parked one.
    static constexpr float kSlideDistance = 200.0f;
    // Slides last 1 / 4 s: quick enough not to hold up a tap.
    static constexpr float kSlideSpeed = 4.0f;

    void Awake() override { Init(); }
    void Update() override;

    // Captures the rest position once.
    void Init();
    void Show();
    void Hide();
    // Fades the group's opacity from 1 to 0 (alpha below 0.5) or from 0 to 1 over
    // `delay` seconds, then sets exactly `alpha`.
    eng::Routine CanvasGroupAlpha(float alpha, float delay);
    // Deactivates the object once `delay` seconds have passed, never in the first frame.
    eng::Routine DisableDelay(float delay);
    void DisableDelayUI(float delay);
    // Activates the object (an input blocker) and switches it off after `delay`.
    eng::Routine FreezeInput(float delay);

    bool Call(std::string_view operation) override;
    void RemapReferences(const eng::CloneMap& map) override;
    void Dump(nlohmann::json& out) const override;

private:
    eng::Vec3 SlideOffset() const;
};
