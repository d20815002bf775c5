// What the player controller asks of the game flow: the four calls it makes back.
#pragma once

#include <string>

// The flow controller beside the player controller implements this; the player
// controller finds it on its own object and does nothing for a call when there is none.
class LevelFlow {
public:
    virtual ~LevelFlow() = default;
    // Runs a named flow action after the usual delay ("ShowStartBuble" once a level starts).
    virtual void RoutineStarter(const std::string& actionName) = 0;
    // The pause button: opens the question dialog, or closes it when it is open.
    virtual void OpenQuestionDialog() = 0;
    // The exit was reached with `items` collected.
    virtual void OpenFinalDialog(int items) = 0;
    // The player fell.
    virtual void OpenDeathDialog() = 0;
};
