// Runs the timed routines of every behaviour at their places in the frame.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace eng {

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait, then keeps it until it ends.
    RoutineHandle Start(const void* owner, Routine routine, std::string name);
    void Stop(const RoutineHandle& handle);
    void StopNamed(const void* owner, std::string_view name);
    void StopAll(const void* owner);
    int CountRunning(const void* owner) const;
    // The routine being resumed right now, or empty outside any routine.
    std::weak_ptr<RoutineState> current() const { return current_; }
    // Resumes a waiting routine at once, inside the caller's pass (a fired Signal's waiter).
    void ResumeNow(const std::weak_ptr<RoutineState>& routine);

    // The passes of the frame, in frame order.
    void RunFixedStepPass();
    void RunTimePass();        // game and real time, next frame, conditions
    void RunEndOfFramePass();

    // Fills a wait request with the clocks of the running frame.
    void Fill(WaitRequest& req, WaitKind kind, double seconds) const;

private:
    struct Entry {
        std::shared_ptr<RoutineState> state;
        long requestPass = 0;
    };
    bool Ready(const Entry& e, int passKind) const;
    void RunPass(int passKind);
    void Resume(Entry& e);
    void Finish(Entry& e);
    void Sweep();

    std::vector<Entry> entries_;
    long pass_ = 0;
    long currentRequestPass_ = 0;
    int depth_ = 0;
    std::shared_ptr<RoutineState> current_;
};

}  // namespace eng
