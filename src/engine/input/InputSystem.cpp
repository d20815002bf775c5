// Input state per frame: touch phases in a stable order, keys, the primary pointer, tilt.
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// Gathers events in a queue and, once per OnInput, turns them into the state that the static Input
// functions read. OnInput first clears what lasts a single frame, then applies the queued events
// in order, holding some back for a later frame, and finally works out the tilt. The Input
// functions reach the most recently constructed InputSystem through this pointer and answer with
// neutral values when it is null.
InputSystem* g_active = nullptr;
const std::vector<Touch> kNoTouches;
}  // namespace

InputSystem::InputSystem() { g_active = this; }
InputSystem::~InputSystem() {
    // An older instance destroyed after a newer one was made must not unregister the newer one.
    if (g_active == this) g_active = nullptr;
}
InputSystem* InputSystem::active() { return g_active; }

void InputSystem::Queue(InputEvent event) { queue_.push_back(std::move(event)); }

void InputSystem::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    auto find = [&](int id) {
        return std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == id; });
    };
    switch (e.kind) {
        case K::FingerDown: {
            auto it = find(e.finger);
            // A second down for a finger still on the screen changes nothing, so its phase and its
            // place in the list stay.
            if (it != touches_.end() && it->phase != TouchPhase::Ended) break;
            if (it != touches_.end()) touches_.erase(it);
            touches_.push_back(Touch{e.finger, e.position, {}, TouchPhase::Began});
            begunThisFrame_.insert(e.finger);
            if (e.finger == 0) {
                pointerDown_ = pointerHeld_ = true;
                pointerPos_ = e.position;
            }
            break;
        }
        case K::FingerMove: {
            auto it = find(e.finger);
            if (it == touches_.end() || it->phase == TouchPhase::Ended) break;
            // Moves within a frame add up: from x 10 to 14 and then to 20 gives 4 + 6 = 10.
            it->deltaPosition += e.position - it->position;
            it->position = e.position;
            // A finger that went down this frame stays Began even if it also moved, so readers
            // still see the press.
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            if (e.finger == 0) pointerPos_ = e.position;
            break;
        }
        case K::FingerUp: {
            auto it = find(e.finger);
            if (it == touches_.end() || it->phase == TouchPhase::Ended) break;
            it->phase = TouchPhase::Ended;
            endedThisFrame_.insert(e.finger);
            if (e.finger == 0) {
                pointerHeld_ = false;
                pointerUp_ = true;
            }
            break;
        }
        case K::KeyDown:
            // Repeated downs of a held key do not count as new presses.
            if (!held_.count(e.key)) down_.insert(e.key);
            held_.insert(e.key);
            break;
        case K::KeyUp:
            // A release of a key that is not held leaves no trace, as erase then returns 0.
            if (held_.erase(e.key)) up_.insert(e.key);
            break;
        case K::PointerMove: {
            // While finger 0 is down the pointer follows it instead.
            auto it = find(0);
            if (it == touches_.end() || it->phase == TouchPhase::Ended) pointerPos_ = e.position;
            break;
        }
        case K::Scroll:
            scroll_ += e.position.y;
            break;
        case K::Text:
            typed_ += e.key;
            break;
    }
}

void InputSystem::SetAcceleration(std::optional<Vec3> a) {
    // One bad axis rejects the whole reading. An empty optional passes and hands the tilt back to
    // the keys.
    if (a && !(std::isfinite(a->x) && std::isfinite(a->y) && std::isfinite(a->z))) return;
    sensor_ = a;
}

void InputSystem::ReleaseAll() {
    std::set<int> fingers;
    std::set<std::string> keys = held_;
    for (const auto& t : touches_)
        if (t.phase != TouchPhase::Ended) fingers.insert(t.fingerId);
    // Presses still waiting in the queue need a release too, or they would go down later and stay
    // held. A surplus release does no harm, because Apply ignores it.
    for (const auto& e : queue_) {
        if (e.kind == InputEvent::Kind::FingerDown) fingers.insert(e.finger);
        if (e.kind == InputEvent::Kind::KeyDown) keys.insert(e.key);
    }
    // These releases are queued behind everything already waiting, so they show only after the
    // next OnInput.
    for (int f : fingers) FingerUp(f);
    for (const auto& k : keys) KeyUp(k);
}

void InputSystem::OnApplicationPause(Engine&, bool paused) {
    if (paused) ReleaseAll();
}

void InputSystem::OnInput(Engine&) {
    // Fingers lifted last frame leave; the rest stand still until an event moves them.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                   touches_.end());
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    down_.clear();
    up_.clear();
    pointerDown_ = pointerUp_ = false;
    scroll_ = 0;
    typed_.clear();
    // Both sets must be empty before the loop below, which fills them through Apply and reads them
    // to decide what to hold back.
    begunThisFrame_.clear();
    endedThisFrame_.clear();

    // A finger (or key) that goes down and up before one frame has seen it keeps its
    // release for the next frame, so every press is seen as Began once and Ended once;
    // everything after a held-back event of the same finger or key waits with it.
    using K = InputEvent::Kind;
    std::vector<InputEvent> later;
    std::set<int> deferred;
    std::set<std::string> deferredKeys;
    for (auto& e : queue_) {
        bool keyEvent = e.kind == K::KeyDown || e.kind == K::KeyUp;
        bool fingerEvent = e.kind == K::FingerDown || e.kind == K::FingerMove || e.kind == K::FingerUp;
        // Take down, up, down of finger 0 queued together. The first down is applied, the up
        // waits, and the second down waits because the finger is now deferred. The next frame
        // applies the up and holds the down once more, and the frame after that applies it.
        bool holdBack = (fingerEvent && deferred.count(e.finger)) || (keyEvent && deferredKeys.count(e.key)) ||
                        (e.kind == K::FingerUp && begunThisFrame_.count(e.finger)) ||
                        (e.kind == K::FingerDown && endedThisFrame_.count(e.finger)) ||
                        (e.kind == K::KeyUp && down_.count(e.key)) || (e.kind == K::KeyDown && up_.count(e.key));
        if (holdBack) {
            if (fingerEvent) deferred.insert(e.finger);
            if (keyEvent) deferredKeys.insert(e.key);
            later.push_back(e);
            continue;
        }
        Apply(e);
    }
    // Held-back events keep their order and stand ahead of whatever is queued before the next
    // frame.
    queue_.swap(later);

    Vec3 a = sensor_.value_or(Vec3{});
    // Any sensor reading, even zero, turns key tilt off. Left and right together cancel to 0,
    // while left and "a" together still give only -0.3.
    if (!sensor_ && !textEntry_) {
        if (held_.count("left") || held_.count("a")) a.x -= kKeyTilt;
        if (held_.count("right") || held_.count("d")) a.x += kKeyTilt;
        if (held_.count("down") || held_.count("s")) a.y -= kKeyTilt;
        if (held_.count("up") || held_.count("w")) a.y += kKeyTilt;
    }
    acceleration_ = a;
}

int Input::touchCount() { return g_active ? static_cast<int>(g_active->touches().size()) : 0; }
Touch Input::GetTouch(int index) {
    const auto& t = touches();
    // A bad index yields a default Touch, which looks like finger 0 in phase Began, so check
    // touchCount first.
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}
const std::vector<Touch>& Input::touches() { return g_active ? g_active->touches() : kNoTouches; }
bool Input::GetMouseButtonDown(int b) { return b == 0 && g_active && g_active->PointerDown(); }
bool Input::GetMouseButton(int b) { return b == 0 && g_active && g_active->PointerHeld(); }
bool Input::GetMouseButtonUp(int b) { return b == 0 && g_active && g_active->PointerUp(); }
Vec2 Input::mousePosition() { return g_active ? g_active->PointerPosition() : Vec2{}; }
float Input::mouseScrollDelta() { return g_active ? g_active->ScrollDelta() : 0.0f; }
bool Input::GetKeyDown(std::string_view k) { return g_active && g_active->KeyDownThisFrame(std::string(k)); }
bool Input::GetKey(std::string_view k) { return g_active && g_active->KeyHeld(std::string(k)); }
bool Input::GetKeyUp(std::string_view k) { return g_active && g_active->KeyUpThisFrame(std::string(k)); }
Vec3 Input::acceleration() { return g_active ? g_active->acceleration() : Vec3{}; }
const std::string& Input::inputString() {
    // Static because the caller receives a reference that must outlive this call.
    static const std::string kNone;
    return g_active ? g_active->TypedText() : kNone;
}
void Input::SetTextEntry(bool on) {
    // Takes effect at once rather than through the queue, and is lost when no system is active.
    if (g_active) g_active->SetTextEntry(on);
}
bool Input::textEntry() { return g_active && g_active->TextEntry(); }

}  // namespace eng
