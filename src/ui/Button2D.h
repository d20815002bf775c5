// An overlay screen's button: slides with its screen, a selected look, a push while held.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Sprite;
class UIImage;
class UILabel;
class UIOutline;
class UIRect;
}  // namespace eng

// Only the visible rectangle moves and scales (the label's when there is a label, else
// the image's), so the button's own hit box stays put while it eases. Slides run on the
// real-time clock; the easing to rest and to scale is per frame.
class Button2D : public eng::Behaviour {
    TW_COMPONENT(Button2D)
public:
    std::shared_ptr<eng::Sprite> normalSpr;
    float normalAlpha = 0.6f;
    std::shared_ptr<eng::Sprite> pressedSpr;
    float pressedAlpha = 1.0f;
    eng::Handle<eng::UIImage> uiImage;
    eng::Handle<eng::UILabel> uiText;
    eng::Handle<eng::UIOutline> uiTextGlow;
    eng::Handle<eng::UIRect> uiRect;
    eng::Handle<eng::UIRect> vector;
    float scaleFactor = 1.2f;
    bool locked = false;
    eng::Vec3 targetPos;
    float startTimeHide = 0;
    eng::Vec3 startScale{1, 1, 1};
    bool action = false;
    // Push offsets are allowed; one switch for every button.
    static bool playLocked;
    eng::Vec3 maxScale{1, 1, 1};
    bool isInit = false;
    eng::Vec3 currentPos;
    eng::Vec3 startPosition;

    // Canvas units: how far a hidden button parks, and how far a held one leans.
    static constexpr float kSlideDistance = 200.0f;
    static constexpr float kPushDistance = 100.0f;
    static constexpr float kSlideSpeed = 4.0f;  // 0.25 s a slide
    // Shares of the remaining distance per frame.
    static constexpr float kRestEasing = 0.1f;
    static constexpr float kScaleEasing = 0.2f;

    void Awake() override;
    void Update() override;

    void Show();
    void Hide();
    // The normal look, or the selected one when `pressed` and `locked` are both set.
    void SetState(bool pressed);
    void Locked(bool state);
    void PlayLocked(bool state) { playLocked = state; }
    void Push(bool state);
    void PushNow(bool state);

    bool pushed() const { return pushState_; }

    bool Call(std::string_view operation) override;
    void RemapReferences(const eng::CloneMap& map) override;
    void Dump(nlohmann::json& out) const override;

private:
    void Init();
    eng::Vec3 Toward(float distance) const;
    bool pushState_ = false;
};
