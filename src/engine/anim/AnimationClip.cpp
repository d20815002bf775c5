// Evaluating and applying the tracks of a clip.
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/render/AnimatedVisual.h"

namespace eng {
namespace {

// Turns key frames into poses. The builders bring each property's keys into one form of four
// floats, and AddTrack sorts them by time, which the binary search in Evaluate needs. Sample then
// finds the object of each track, evaluates the track and writes the value to the transform or the
// visuals. It keeps nothing in the clip between calls, so several objects can share one. Events
// are only stored in order here; Sample does not fire them.
std::array<float, 4> FromVec3(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Vec3 ToVec3(const std::array<float, 4>& v) { return {v[0], v[1], v[2]}; }

// Each component that is an AnimatedVisual gets the call, so an object with two visuals has both
// changed; those waiting to be destroyed are left out.
void ForEachVisual(GameObject& target, const std::function<void(AnimatedVisual&)>& fn) {
    for (const auto& c : target.components())
        if (auto* v = dynamic_cast<AnimatedVisual*>(c.get()); v && !c->destroyPending()) fn(*v);
}

}  // namespace

std::array<float, 4> AnimTrack::Evaluate(float time) const {
    if (keys.empty()) return {0, 0, 0, 0};
    // The two end checks also guard the search: past them `time` lies strictly between the first
    // and last key, so both `next` and the key before it exist.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key strictly after `time`; the one before it is at or before `time`.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimKey& k) { return t < k.time; });
    // Two keys at one time make a jump: with keys at 0, 1, 1 and 2, times just below 1 blend
    // towards the second key, and time 1 gives the third.
    auto prev = next - 1;
    // Frame indices are never blended, whatever the track asks for: halfway between frames 3 and 7
    // lies frame 5, an unrelated picture.
    if (interpolation == Interpolation::Step || property == AnimProperty::SpriteFrame || prev->time == time)
        return prev->value;
    float span = next->time - prev->time;
    // With keys at 1 and 3 seconds, time 1.5 gives u = 0.25, so values 10 and 20 blend to 12.5.
    float u = span > 0 ? (time - prev->time) / span : 1.0f;
    std::array<float, 4> out{};
    for (int i = 0; i < 4; ++i) out[i] = prev->value[i] + (next->value[i] - prev->value[i]) * u;
    return out;
}

AnimationClip& AnimationClip::AddTrack(AnimTrack track) {
    // The sort is stable so that keys sharing a time keep the caller's order, which decides the
    // two sides of a jump.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
    tracks.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::Position(std::string path, std::vector<Vec3Key> keys, Interpolation i) {
    AnimTrack t{std::move(path), AnimProperty::LocalPosition, i, {}};
    for (auto& [time, v] : keys) t.keys.push_back({time, FromVec3(v)});
    return AddTrack(std::move(t));
}

AnimationClip& AnimationClip::Rotation(std::string path, std::vector<Vec3Key> keys, Interpolation i) {
    AnimTrack t{std::move(path), AnimProperty::LocalRotation, i, {}};
    for (auto& [time, v] : keys) t.keys.push_back({time, FromVec3(v)});
    return AddTrack(std::move(t));
}

AnimationClip& AnimationClip::Scale(std::string path, std::vector<Vec3Key> keys, Interpolation i) {
    AnimTrack t{std::move(path), AnimProperty::LocalScale, i, {}};
    for (auto& [time, v] : keys) t.keys.push_back({time, FromVec3(v)});
    return AddTrack(std::move(t));
}

AnimationClip& AnimationClip::Tint(std::string path, std::vector<ColorKey> keys, Interpolation i) {
    AnimTrack t{std::move(path), AnimProperty::Color, i, {}};
    for (auto& [time, c] : keys) t.keys.push_back({time, {c.r, c.g, c.b, c.a}});
    return AddTrack(std::move(t));
}

AnimationClip& AnimationClip::Alpha(std::string path, std::vector<FloatKey> keys, Interpolation i) {
    AnimTrack t{std::move(path), AnimProperty::Alpha, i, {}};
    for (auto& [time, a] : keys) t.keys.push_back({time, {a, 0, 0, 0}});
    return AddTrack(std::move(t));
}

AnimationClip& AnimationClip::Frames(std::string path, std::vector<FrameKey> keys) {
    AnimTrack t{std::move(path), AnimProperty::SpriteFrame, Interpolation::Step, {}};
    // A float holds whole numbers exactly up to 16,777,216; Sample rounds the value back to an
    // index.
    for (auto& [time, f] : keys) t.keys.push_back({time, {static_cast<float>(f), 0, 0, 0}});
    return AddTrack(std::move(t));
}

AnimationClip& AnimationClip::Event(float time, std::string operation) {
    AnimEvent e{time, std::move(operation)};
    // The upper bound puts an event behind those of the same time, so they fire in the order they
    // were added.
    auto at = std::upper_bound(events.begin(), events.end(), e,
                               [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    events.insert(at, std::move(e));
    return *this;
}

GameObject* AnimationClip::Resolve(GameObject& root, const std::string& path) {
    GameObject* at = &root;
    size_t start = 0;
    // One name is looked up per round: for "Node/Star", "Node" from position 0, then "Star" from
    // 5. An empty path skips the loop and gives the root; a name not found makes `at` null and
    // ends it.
    while (at && start < path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        Transform* child = at->transform().Find(std::string_view(path).substr(start, slash - start));
        at = child ? &child->gameObject() : nullptr;
        start = slash + 1;
    }
    return at;
}

void AnimationClip::Sample(GameObject& root, float time, std::vector<std::string>* missing) const {
    for (const AnimTrack& track : tracks) {
        // Evaluate gives zeros for a track without keys, which would move the object to its
        // parent's origin or scale it to nothing.
        if (track.keys.empty()) continue;
        GameObject* target = Resolve(root, track.path);
        if (!target) {
            if (missing) missing->push_back(track.path);
            continue;
        }
        auto v = track.Evaluate(time);
        Transform& tr = target->transform();
        switch (track.property) {
            case AnimProperty::LocalPosition: tr.SetLocalPosition(ToVec3(v)); break;
            case AnimProperty::LocalRotation: tr.SetLocalEulerAngles(ToVec3(v)); break;
            case AnimProperty::LocalScale: tr.SetLocalScale(ToVec3(v)); break;
            case AnimProperty::Color:
                ForEachVisual(*target, [&](AnimatedVisual& vis) { vis.SetAnimatedColor({v[0], v[1], v[2], v[3]}); });
                break;
            case AnimProperty::Alpha:
                ForEachVisual(*target, [&](AnimatedVisual& vis) {
                    // Starts from the visual's present colour so that r, g and b survive. Tracks
                    // apply in the order they were added, so a Color track after this one sets the
                    // alpha again.
                    Color c = vis.animatedColor();
                    c.a = v[0];
                    vis.SetAnimatedColor(c);
                });
                break;
            case AnimProperty::SpriteFrame:
                ForEachVisual(*target, [&](AnimatedVisual& vis) { vis.SetAnimatedFrame(RoundToInt(v[0])); });
                break;
        }
    }
}

}  // namespace eng
