// Playing, queueing and advancing clips, and firing their events.
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

// Plays one current clip at a time: Play and PlayQueued choose it and show its first pose, then
// Advance moves the time on, samples the pose, fires due events and decides at the end of a pass
// whether to take a queued clip, loop, hold or stop. Calls that change what plays raise
// generation_, which is how Advance learns that an event handler switched clips in the middle of
// its work. Clips are held by shared pointer, so replacing one in AddClip leaves a pass already
// running on the old clip.
void Animation::AddClip(AnimationClip c) {
    auto ptr = std::make_shared<const AnimationClip>(std::move(c));
    for (auto& existing : clips_)
        if (existing->name == ptr->name) {
            existing = ptr;
            return;
        }
    clips_.push_back(std::move(ptr));
}

Animation::ClipPtr Animation::Find(std::string_view name) const {
    for (const auto& c : clips_)
        if (c->name == name) return c;
    return nullptr;
}

const AnimationClip* Animation::GetClip(std::string_view name) const { return Find(name).get(); }

// Leaves generation_ and startFrame_ to the callers: a queued clip that Advance takes over must go
// on within the same frame, while one started by a call must wait for the next.
void Animation::Start(ClipPtr c, float at) {
    current_ = std::move(c);
    time_ = at;
    playing_ = true;
    holding_ = false;
    nextEvent_ = 0;
}

bool Animation::Play(std::string_view name) {
    ClipPtr c = Find(name);
    if (!c) {
        Log::Warning("Animation on " + gameObject().name + ": no clip named \"" + std::string(name) + "\"");
        return false;
    }
    queue_.clear();
    // A clamped clip resting on its last frame still counts as playing, so Play does not restart
    // it; Stop has to come first. The queue is dropped either way.
    if (playing_ && current_ == c) return true;
    ++generation_;
    Start(std::move(c), 0);
    startFrame_ = Time::frameCount();
    SampleAt(0);
    return true;
}

bool Animation::PlayQueued(std::string_view name) {
    ClipPtr c = Find(name);
    if (!c) {
        Log::Warning("Animation on " + gameObject().name + ": no clip named \"" + std::string(name) + "\" to queue");
        return false;
    }
    if (playing_ && !holding_) {
        queue_.push_back(std::move(c));
        return true;
    }
    ++generation_;
    Start(std::move(c), 0);
    startFrame_ = Time::frameCount();
    SampleAt(0);
    return true;
}

void Animation::Stop() {
    ++generation_;
    playing_ = false;
    holding_ = false;
    queue_.clear();
}

void Animation::Stop(std::string_view name) {
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const ClipPtr& c) { return c->name == name; }),
                 queue_.end());
    if (playing_ && current_ && current_->name == name) {
        ++generation_;
        playing_ = false;
        holding_ = false;
    }
}

bool Animation::IsPlaying(std::string_view name) const { return playing_ && current_ && current_->name == name; }

void Animation::SampleAt(float t) {
    if (!current_) return;
    std::vector<std::string> missing;
    current_->Sample(gameObject(), t, &missing);
    for (const std::string& path : missing)
        if (warnedPaths_.insert(current_->name + "|" + path).second)
            Log::Warning("Animation on " + gameObject().name + ": clip \"" + current_->name + "\" finds no object at \"" +
                         path + "\"");
}

bool Animation::FireEvents(float t, unsigned generation) {
    const auto& events = current_->events;
    while (nextEvent_ < events.size() && events[nextEvent_].time <= t) {
        // Counted before the call: a handler that plays another clip resets nextEvent_ to 0, and
        // counting afterwards would skip that clip's first event.
        const AnimEvent& e = events[nextEvent_++];
        float at = e.time;
        if (!gameObject().SendMessage(e.operation) && warnedPaths_.insert("event|" + e.operation).second)
            Log::Warning("Animation on " + gameObject().name + ": no behaviour answers the event \"" + e.operation + "\"");
        if (generation_ != generation) return false;
        if (!isActiveAndEnabled()) {
            // Switched off by its own event: resume after that event when active again.
            time_ = at;
            return false;
        }
    }
    return true;
}

void Animation::Advance(float dt) {
    if (justActivated_) {
        justActivated_ = false;
        // A clip already started by a call wins over the automatic one.
        if (playAutomatically && !playing_) Play();
    }
    if (!playing_ || !current_ || holding_) return;
    // Play has only sampled the pose, so this step of zero length still matters: it fires the
    // events at time 0.
    if (startFrame_ == Time::frameCount()) dt = 0;
    const unsigned generation = generation_;
    float t = time_ + std::max(0.0f, dt);
    for (int pass = 1;; ++pass) {
        const AnimationClip& c = *current_;
        const float length = std::max(0.0f, c.length);
        const bool ends = t >= length;
        // With length 1 and t = 1.25, the pose is sampled at 1 and the events up to 1 fire before
        // the 0.25 left over goes into the next pass. Events set later than the length never fire.
        const float at = ends ? length : t;
        SampleAt(at);
        if (!FireEvents(at, generation)) return;
        if (!ends) {
            time_ = t;
            return;
        }
        float over = t - length;
        // Looked at before the wrap mode, so a queued clip takes over even from a looping one.
        if (!queue_.empty()) {
            ClipPtr next = queue_.front();
            queue_.pop_front();
            Start(std::move(next), over);
            t = over;
            continue;
        }
        // A looping clip without length cannot be split into passes; it falls through and holds
        // like a clamped one.
        if (c.wrapMode == WrapMode::Loop && length > 0) {
            // From the last allowed pass on, whole passes are dropped: with length 0.5 and 7.2
            // seconds over, 0.2 remains, so the next pass ends inside the clip.
            if (pass >= kMaxPassesPerFrame) over = std::fmod(over, length);
            nextEvent_ = 0;
            t = over;
            continue;
        }
        time_ = length;
        if (c.wrapMode == WrapMode::Once) playing_ = false;
        else holding_ = true;
        return;
    }
}

void Animation::Dump(nlohmann::json& out) const {
    out["clip"] = currentClip();
    out["isPlaying"] = playing_;
}

void Animation::OnAttached() { AnimationSystem::Register(this); }
void Animation::OnDetached() { AnimationSystem::Unregister(this); }

void Animation::OnActivityChanged(bool active) {
    // Clips and settings are usually given after the component is added, so the
    // automatic play waits for the first advance.
    if (active) justActivated_ = true;
}

}  // namespace eng
