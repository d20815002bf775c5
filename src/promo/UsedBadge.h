// A "new" badge on a menu button that goes away for good once the player used the button.
#pragma once

#include "engine/core/Behaviour.h"

// The badge's own object is switched off at start-up, and in the first frame after its
// flag is raised, once its preference reads 1. It never comes back.
class UsedBadge : public eng::Behaviour {
public:
    void Start() override { check(); }
    void Update() override;
    // Hides the badge when its preference is 1.
    void check();

protected:
    UsedBadge(const char* key, bool& shouldUpdate) : key_(key), shouldUpdate_(&shouldUpdate) {}
    UsedBadge(const UsedBadge& o) = default;

private:
    const char* key_;
    bool* shouldUpdate_;
};
