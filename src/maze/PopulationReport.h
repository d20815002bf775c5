// What the maze generator tells the game flow once a level is populated.
#pragma once

// The flow controller beside the generator implements this; without one the count is
// simply not reported.
class PopulationReport {
public:
    virtual ~PopulationReport() = default;
    // The items placed in the level just built (the final dialog's stars are rated by it).
    virtual void ItemsPlaced(int count) = 0;
};
