// What the game flow hands the maze generator for one level, and what it gets back.
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

// One level as the flow asks for it. The generator carves and populates by the first
// three; the rest ride along to the built level, so that the flow starts the player from
// the result alone.
struct LevelPlan {
    int mazeSize = 6;    // cells per side, even, 6 to 60
    int zombies = 0;
    bool key = false;
    int flares = 0;      // a hand-made level's flares and marks; a sequence level's follow
    int marks = 0;       // from its size
    bool handMade = false;
    // Copied to the entrance before the zombies come; no player when empty.
    eng::Handle<eng::GameObject> playerTemplate;
};

// The level as built: the maze centred on the origin, everything placed.
struct LevelBuilt {
    LevelPlan plan;
    eng::Vec2 entrance;  // where the player stands
    eng::Vec2 exit;
    int itemsPlaced = 0;
    eng::Handle<eng::GameObject> player;  // the copy of the plan's template, or empty
};

// The generator's answer to a plan: shared between the two, finished once. A routine
// waits for it with `co_await build.done()` and goes on in the frame the level is ready.
class LevelBuild {
public:
    LevelBuild() : state_(std::make_shared<State>()) {}
    eng::Signal& done() const { return state_->done; }
    // True once the level was built; false while building and for a build given up
    // because another plan came first.
    bool built() const { return state_->built; }
    const LevelBuilt& result() const { return state_->result; }

    // The generator's side.
    void Finish(LevelBuilt result) {
        state_->result = std::move(result);
        state_->built = true;
        state_->done.Fire();
    }
    void GiveUp() { state_->done.Fire(); }

private:
    struct State {
        eng::Signal done;
        bool built = false;
        LevelBuilt result;
    };
    std::shared_ptr<State> state_;
};
