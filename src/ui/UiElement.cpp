// UiElement: slide, fade and delayed switch-off on the real-time clock.
#include "ui/UiElement.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/NamedOperations.h"
#include "engine/core/Time.h"
#include "engine/ui/UICanvasGroup.h"
#include "engine/ui/UIRect.h"

namespace {
// Slides an element between its rest position and a parked one, and offers timed routines for
// fading and switching off. Show and Hide only record the start time and the two end points;
// Update does the moving while `action` is set. Both call Init first, since each end point is
// worked out from the captured rest position.
float Now() { return eng::Time::realtimeSinceStartup(); }
}  // namespace

void UiElement::Init() {
    // Capturing again after a slide has begun would take a moved position for the rest one.
    if (init) return;
    init = true;
    selfTransform = gameObject().GetComponent<eng::UIRect>();
    if (selfTransform) startPosition = eng::Vec3(selfTransform->anchoredPosition);
    targetPos = startPosition;
}

eng::Vec3 UiElement::SlideOffset() const {
    if (!vector) return {};
    // Only the marker's direction counts, not its distance: (3, 4) becomes (0.6, 0.8) and then
    // (120, 160).
    return eng::Vec3(vector->anchoredPosition.Normalized() * kSlideDistance);
}

void UiElement::Show() {
    Init();
    action = true;
    startTimeHide = Now();
    if (vector) {
        currentPos = startPosition + SlideOffset();
        targetPos = startPosition;
    } else {
        currentPos = targetPos = startPosition;
    }
}

void UiElement::Hide() {
    Init();
    action = true;
    startTimeHide = Now();
    // Starts from where the element is now, so hiding in the middle of a slide does not jump.
    currentPos = selfTransform ? eng::Vec3(selfTransform->anchoredPosition) : startPosition;
    targetPos = startPosition + SlideOffset();
}

void UiElement::Update() {
    if (!action) return;
    float t = (Now() - startTimeHide) * kSlideSpeed;
    if (selfTransform) selfTransform->anchoredPosition = eng::Vec3::Lerp(currentPos, targetPos, t).xy();
    if (t > 1) action = false;
}

eng::Routine UiElement::CanvasGroupAlpha(float alpha, float delay) {
    auto* group = gameObject().GetComponent<eng::UICanvasGroup>();
    if (!group) co_return;
    // The fade runs between full and zero whatever `alpha` is: 0.3 fades from 1 to 0 and then ends
    // at 0.3. A delay of 0 or less finishes on the first pass.
    const float from = alpha < 0.5f ? 1.0f : 0.0f;
    const float to = 1.0f - from;
    const float start = Now();
    for (;;) {
        float v = delay > 0 ? (Now() - start) / delay : 1.0f;
        group->alpha = eng::Lerp(from, to, v);
        if (v >= 1) {
            group->alpha = alpha;
            co_await eng::NextFrame{};
            co_return;
        }
        co_await eng::NextFrame{};
    }
}

eng::Routine UiElement::DisableDelay(float delay) {
    const float deadline = Now() + delay;
    bool passed = false;
    for (;;) {
        // The switch-off comes one frame after the deadline is noticed, because the flag is tested
        // before it is set.
        if (passed) {
            gameObject().SetActive(false);
            co_return;
        }
        if (Now() > deadline) passed = true;
        co_await eng::NextFrame{};
    }
}

void UiElement::DisableDelayUI(float delay) { StartCoroutine(DisableDelay(delay), "DisableDelay"); }

eng::Routine UiElement::FreezeInput(float delay) {
    // This is a plain function, so the object is active as soon as it is called; only the returned
    // routine waits.
    gameObject().SetActive(true);
    return DisableDelay(delay);
}

bool UiElement::Call(std::string_view operation) {
    static const NamedOperation<UiElement> kOperations[] = {
        {"Show", RunMember<&UiElement::Show>},
        {"Hide", RunMember<&UiElement::Hide>},
    };
    return RunNamed(kOperations, *this, operation);
}

void UiElement::RemapReferences(const eng::CloneMap& map) {
    map.Fix(vector);
    map.Fix(selfTransform);
}

void UiElement::Dump(nlohmann::json& out) const {
    out["action"] = action;
    out["init"] = init;
    out["startPosition"] = {startPosition.x, startPosition.y, startPosition.z};
    out["targetPos"] = {targetPos.x, targetPos.y, targetPos.z};
}
