// The animation component: clips by name on an object, played, queued and stopped.
#pragma once

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace eng {

// One clip plays at a time. A clip that starts in the middle of a frame shows its first
// frame in that frame and advances from the next one. Events call the named operation
// on the enabled behaviours of this object (GameObject::SendMessage), once per pass,
// also when a long frame skips over their time; the pose is sampled before they fire.
class Animation : public Component {
    TW_COMPONENT(Animation)
public:
    // The clip a plain Play() starts.
    std::string clip;
    // Plays the default clip whenever the component becomes active.
    bool playAutomatically = false;
    // Runs on the real-time clock instead of game time (menu UI keeps its speed while
    // the game is paused).
    bool useRealTime = false;

    // Adds a clip, replacing one of the same name. Clips are shared by copies of the
    // object and never change once added.
    void AddClip(AnimationClip c);
    const AnimationClip* GetClip(std::string_view name) const;
    int clipCount() const { return static_cast<int>(clips_.size()); }

    // Stops every other clip, forgets the queue and plays `name` from its start. A clip
    // that is already playing goes on where it is, so a clip played every frame (a walk
    // cycle while a key is held) is not frozen at its first frame. False (with a log
    // line) when there is no such clip.
    bool Play(std::string_view name);
    bool Play() { return Play(clip); }
    // Starts `name` when the clip now playing ends its pass (at once when nothing
    // plays, or when a clamped clip already holds its last frame). Queued clips start in
    // the order they were queued.
    bool PlayQueued(std::string_view name);
    // Stops everything and forgets the queue; the pose stays where it is.
    void Stop();
    // Stops `name` if it plays and takes it out of the queue.
    void Stop(std::string_view name);

    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const { return playing_; }
    // The clip playing, or the last one that played; empty before any.
    std::string currentClip() const { return current_ ? current_->name : std::string(); }
    // Seconds into the current pass of the current clip.
    float time() const { return time_; }
    int queuedCount() const { return static_cast<int>(queue_.size()); }

    // Engine side: advances by `dt` seconds of the component's clock, firing events and
    // starting queued clips. Called by the AnimationSystem.
    void Advance(float dt);

    void Dump(nlohmann::json& out) const override;

protected:
    void OnAttached() override;
    void OnDetached() override;
    void OnActivityChanged(bool active) override;

private:
    using ClipPtr = std::shared_ptr<const AnimationClip>;
    ClipPtr Find(std::string_view name) const;
    void Start(ClipPtr c, float at);
    void SampleAt(float t);
    // Fires the events of the current pass due by `t`; false when one of them changed
    // what plays (the caller must then leave the new state alone).
    bool FireEvents(float t, unsigned generation);

    // Passes one frame may run through; a looping clip far shorter than a stalled frame
    // skips the rest instead of firing its events hundreds of times.
    static constexpr int kMaxPassesPerFrame = 32;

    std::vector<ClipPtr> clips_;
    ClipPtr current_;
    std::deque<ClipPtr> queue_;
    float time_ = 0;
    bool playing_ = false;
    bool holding_ = false;     // a clamped clip rests on its last frame
    bool justActivated_ = false;  // decide on the automatic play at the next advance
    long startFrame_ = -1;     // frame in which the current clip was started by a call
    size_t nextEvent_ = 0;     // first event of the current pass not fired yet
    unsigned generation_ = 0;  // grows with every call that changes what plays
    std::set<std::string> warnedPaths_;
};

}  // namespace eng
