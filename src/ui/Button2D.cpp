// Button2D: the slide, look, push and easing of an overlay button.
#include "ui/Button2D.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/NamedOperations.h"
#include "engine/core/Time.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIOutline.h"
#include "engine/ui/UIRect.h"

// Moves, scales and recolours one visible rectangle towards goals that other calls set. Show,
// Hide, Push and PushNow write targetPos, SetState writes maxScale and the look, and Update
// carries the rectangle there frame by frame. A slide, marked by action, has the position to
// itself, so pushes leave targetPos alone until it ends. The rest position comes from Init, which
// Show and Hide run themselves when Init has not run yet.
bool Button2D::playLocked = false;

namespace {
float Now() { return eng::Time::realtimeSinceStartup(); }
eng::Vec3 Anchored(const eng::Handle<eng::UIRect>& r) { return r ? eng::Vec3(r->anchoredPosition) : eng::Vec3{}; }
}  // namespace

// The label's rectangle is taken last, so it wins when both image and label are set. An assigned
// glow is replaced by the outline on the label's own object; an unassigned one stays empty.
void Button2D::Init() {
    if (uiImage) uiRect = uiImage->gameObject().GetComponent<eng::UIRect>();
    if (uiTextGlow && uiText) uiTextGlow = uiText->gameObject().GetComponent<eng::UIOutline>();
    if (uiText) uiRect = uiText->gameObject().GetComponent<eng::UIRect>();
    startPosition = Anchored(uiRect);
    isInit = true;
}

void Button2D::Awake() {
    Init();
    if (uiRect) startScale = maxScale = uiRect->transform().localScale();
}

// From rest towards the marker, `distance` canvas units.
eng::Vec3 Button2D::Toward(float distance) const {
    eng::Vec3 d = Anchored(vector) - startPosition;
    return startPosition + d.Normalized() * distance;
}

void Button2D::Show() {
    if (!isInit) Init();
    action = true;
    startTimeHide = Now();
    currentPos = Anchored(vector).Normalized() * kSlideDistance;
    targetPos = startPosition;
}

void Button2D::Hide() {
    if (!isInit) Init();
    action = true;
    startTimeHide = Now();
    targetPos = Toward(kSlideDistance);
    locked = false;
    // The flag is static, so hiding one button turns pushes off for the others too.
    playLocked = false;
    SetState(false);
    // Starting from where the rectangle stands lets a hide that interrupts a slide or a push go on
    // without a jump.
    currentPos = Anchored(uiRect);
}

void Button2D::SetState(bool pressed) {
    auto withAlpha = [](eng::Color c, float a) { return eng::Color{c.r, c.g, c.b, a}; };
    if (!pressed) {
        if (uiImage) {
            uiImage->sprite = normalSpr;
            uiImage->color = withAlpha(uiImage->color, normalAlpha);
        }
        if (uiTextGlow) uiTextGlow->SetEnabled(false);
        if (uiText) uiText->color = withAlpha(uiText->color, normalAlpha);
        maxScale = startScale;
    } else if (locked) {
        if (uiImage) {
            uiImage->sprite = pressedSpr;
            uiImage->color = withAlpha(uiImage->color, pressedAlpha);
        }
        if (uiTextGlow) uiTextGlow->SetEnabled(true);
        if (uiText) uiText->color = withAlpha(uiText->color, pressedAlpha);
        // Only the goal changes here. With a start scale of 1 and a factor of 1.2, Update gives
        // 1.04 after one frame and 1.072 after two.
        maxScale = startScale * scaleFactor;
    }
}

void Button2D::Locked(bool state) {
    // Set before SetState, which takes the pressed look only while locked is set.
    locked = state;
    SetState(state);
}

void Button2D::Push(bool state) {
    pushState_ = state;
    if (action) return;
    // Only the lean needs playLocked. A release passes, so a leaning button can return to rest
    // after the switch goes off.
    if (state && !playLocked) return;
    targetPos = state ? Toward(kPushDistance) : startPosition;
}

// Leans without asking playLocked, and leaves pushState_ as it was.
void Button2D::PushNow(bool state) {
    if (action) return;
    targetPos = state ? Toward(kPushDistance) : startPosition;
}

void Button2D::Update() {
    if (!uiRect) return;
    eng::Vec2 pos = uiRect->anchoredPosition;
    if (action) {
        float t = (Now() - startTimeHide) * kSlideSpeed;
        uiRect->anchoredPosition = eng::Vec3::Lerp(currentPos, targetPos, t).xy();
        if (t > 1) action = false;
    } else {
        // From 100 units away the first frame covers 10 and the second 9, so the speed depends on
        // the frame rate.
        uiRect->anchoredPosition = pos + (targetPos.xy() - pos) * kRestEasing;
    }
    eng::Vec3 s = uiRect->transform().localScale();
    s.x += (maxScale.x - s.x) * kScaleEasing;
    s.y += (maxScale.y - s.y) * kScaleEasing;
    uiRect->transform().SetLocalScale(s);
}

bool Button2D::Call(std::string_view operation) {
    static const NamedOperation<Button2D> kOperations[] = {
        {"Show", RunMember<&Button2D::Show>},
        {"Hide", RunMember<&Button2D::Hide>},
    };
    return RunNamed(kOperations, *this, operation);
}

void Button2D::RemapReferences(const eng::CloneMap& map) {
    map.Fix(uiImage);
    map.Fix(uiText);
    map.Fix(uiTextGlow);
    map.Fix(uiRect);
    map.Fix(vector);
}

void Button2D::Dump(nlohmann::json& out) const {
    out["locked"] = locked;
    out["action"] = action;
    out["playLocked"] = playLocked;
    out["pushed"] = pushState_;
}
