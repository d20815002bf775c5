// How long the bot has headed for one cell without coming nearer; caught on a corner, it
// steps aside. A new cell to head for starts afresh; heading for the same one again (a
// replan that chose the same way) does not, or a body caught for good would be forgotten
// at every replan.
#pragma once

#include "autoplay/MazePlanner.h"

class StuckWatch {
public:
    void Reset();
    // The cell headed for now; the watch starts afresh when it differs from the last.
    void HeadFor(MazePlanner::Cell next);
    // `distance` to that cell now, `dt` seconds since the last look. True once it has come
    // no nearer (by the bot's progress step) for the bot's stuck time; then it counts anew.
    bool Stuck(float distance, float dt);

private:
    bool heading_ = false;
    MazePlanner::Cell next_;
    float best_ = 0;
    float for_ = 0;
};
