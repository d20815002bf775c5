// Turns device and scripted input events into the per-frame input state.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/input/Input.h"

namespace eng {

struct InputEvent {
    // PointerMove: the mouse moved with no button held; it only moves mousePosition.
    // Scroll: the wheel turned by position.y notches (positive away from the user).
    // Text: characters typed (UTF-8 in key), as the system's keyboard or input method gives them.
    enum class Kind { FingerDown, FingerMove, FingerUp, KeyDown, KeyUp, PointerMove, Scroll, Text } kind;
    int finger = 0;
    Vec2 position;
    std::string key;
};

class InputSystem : public System {
public:
    InputSystem();
    ~InputSystem() override;
    const char* Name() const override { return "Input"; }

    // Real devices and scripts queue events here; both take the same path to behaviours.
    void Queue(InputEvent event);
    void FingerDown(int finger, Vec2 pos) { Queue({InputEvent::Kind::FingerDown, finger, pos, {}}); }
    void FingerMove(int finger, Vec2 pos) { Queue({InputEvent::Kind::FingerMove, finger, pos, {}}); }
    void FingerUp(int finger) { Queue({InputEvent::Kind::FingerUp, finger, {}, {}}); }
    void KeyDown(std::string key) { Queue({InputEvent::Kind::KeyDown, 0, {}, std::move(key)}); }
    void KeyUp(std::string key) { Queue({InputEvent::Kind::KeyUp, 0, {}, std::move(key)}); }
    void PointerMove(Vec2 pos) { Queue({InputEvent::Kind::PointerMove, 0, pos, {}}); }
    void Scroll(float notches) { Queue({InputEvent::Kind::Scroll, 0, {0, notches}, {}}); }
    void TextTyped(std::string utf8) { Queue({InputEvent::Kind::Text, 0, {}, std::move(utf8)}); }
    // Lifts every finger and releases every key, as when the window loses the focus or
    // the app goes to the background and the matching releases never arrive.
    void ReleaseAll();
    // The sensor's reading (device or script), in g. Unset on a desktop without one.
    // A reading that is not finite is dropped and the last good one stays.
    void SetAcceleration(std::optional<Vec3> a);
    // On desktop, arrow keys and WASD tilt by this much per axis while held.
    static constexpr float kKeyTilt = 0.3f;

    void OnInput(Engine& engine) override;
    void OnApplicationPause(Engine& engine, bool paused) override;

    // The state the read side sees.
    const std::vector<Touch>& touches() const { return touches_; }
    Vec3 acceleration() const { return acceleration_; }
    bool KeyDownThisFrame(const std::string& k) const { return down_.count(k) > 0; }
    bool KeyHeld(const std::string& k) const { return held_.count(k) > 0; }
    bool KeyUpThisFrame(const std::string& k) const { return up_.count(k) > 0; }
    bool PointerDown() const { return pointerDown_; }
    bool PointerHeld() const { return pointerHeld_; }
    bool PointerUp() const { return pointerUp_; }
    Vec2 PointerPosition() const { return pointerPos_; }
    // Wheel notches turned this frame, all events of the frame added up.
    float ScrollDelta() const { return scroll_; }
    // The text typed this frame, in the order it came.
    const std::string& TypedText() const { return typed_; }
    // While a text entry is open, keys type: they tilt nothing.
    void SetTextEntry(bool on) { textEntry_ = on; }
    bool TextEntry() const { return textEntry_; }

    static InputSystem* active();

private:
    void Apply(const InputEvent& e);

    std::vector<InputEvent> queue_;
    std::vector<Touch> touches_;
    std::set<std::string> down_, held_, up_;
    std::optional<Vec3> sensor_;
    Vec3 acceleration_;
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    Vec2 pointerPos_;
    float scroll_ = 0;
    std::string typed_;
    bool textEntry_ = false;
    std::set<int> begunThisFrame_;
    std::set<int> endedThisFrame_;
};

}  // namespace eng
