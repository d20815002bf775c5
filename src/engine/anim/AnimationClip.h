// An animation clip: key frames of pose, colour and sprite frame over time, with events.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class GameObject;

enum class WrapMode {
    Once,   // plays to its end, shows the last frame and stops
    Loop,   // starts over at its end until stopped
    Clamp,  // holds the last frame and counts as playing until stopped
};

enum class AnimProperty {
    LocalPosition,  // Vec3
    LocalRotation,  // Euler angles in degrees, interpolated component-wise (spins past 360 work)
    LocalScale,     // Vec3
    Color,          // r, g, b, a of the visual
    Alpha,          // the visual's alpha only
    SpriteFrame,    // index into the visual's frame list; always stepped
};

enum class Interpolation { Linear, Step };

struct AnimKey {
    float time = 0;                          // seconds from the clip's start
    std::array<float, 4> value{0, 0, 0, 0};  // as many components as the property has
};

// One property of one object. `path` names the object relative to the animated one:
// empty for itself, "Node" for a child, "Node/Star" for a grandchild.
struct AnimTrack {
    std::string path;
    AnimProperty property = AnimProperty::LocalPosition;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<AnimKey> keys;  // sorted by time

    // The value at `time`: the first key's before it, the last key's after it; exactly a
    // key's value at its own time.
    std::array<float, 4> Evaluate(float time) const;
};

// At `time`, the clip calls `operation` on the behaviours of the animated object.
struct AnimEvent {
    float time = 0;
    std::string operation;
};

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, WrapMode wrap = WrapMode::Once)
        : name(std::move(name)), length(length), wrapMode(wrap) {}

    std::string name;
    float length = 0;  // seconds; a pass ends here even when keys stop earlier
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // kept sorted by time

    // Builders, each returning the clip so that a clip reads as one expression.
    using Vec3Key = std::pair<float, Vec3>;
    using ColorKey = std::pair<float, Color>;
    using FloatKey = std::pair<float, float>;
    using FrameKey = std::pair<float, int>;
    AnimationClip& Position(std::string path, std::vector<Vec3Key> keys, Interpolation i = Interpolation::Linear);
    AnimationClip& Rotation(std::string path, std::vector<Vec3Key> keys, Interpolation i = Interpolation::Linear);
    AnimationClip& Scale(std::string path, std::vector<Vec3Key> keys, Interpolation i = Interpolation::Linear);
    AnimationClip& Tint(std::string path, std::vector<ColorKey> keys, Interpolation i = Interpolation::Linear);
    AnimationClip& Alpha(std::string path, std::vector<FloatKey> keys, Interpolation i = Interpolation::Linear);
    AnimationClip& Frames(std::string path, std::vector<FrameKey> keys);
    AnimationClip& Event(float time, std::string operation);

    // Puts every track of the clip at `time` on `root` and the objects below it.
    // Tracks whose object is missing are skipped; `missing` collects their paths.
    void Sample(GameObject& root, float time, std::vector<std::string>* missing = nullptr) const;

    // The object at `path` below `root`, or nullptr.
    static GameObject* Resolve(GameObject& root, const std::string& path);

private:
    AnimationClip& AddTrack(AnimTrack track);
};

}  // namespace eng
