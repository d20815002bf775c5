// What the player controller tells the game flow: the three reports of a level in play.
#pragma once

// The flow hands itself to the player controller with each level (`LevelStartDef::flow`),
// so the controller never looks the flow up. A report is the player's own news (a tap, the
// exit, a fall); the flow answers it by its mode and never calls back into the controller.
class LevelFlow {
public:
    virtual ~LevelFlow() = default;
    // The pause button or the back key: pauses a level in play with the question dialog
    // over it, or resumes it when paused.
    virtual void OpenQuestionDialog() = 0;
    // The level is paused: the flow's mode says so, and nothing else keeps it.
    virtual bool Paused() const = 0;
    // The exit was reached with `items` collected.
    virtual void OpenFinalDialog(int items) = 0;
    // The player fell.
    virtual void OpenDeathDialog() = 0;
};
