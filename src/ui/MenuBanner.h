// What the menu needs of the ad component's banner; empty until the ad component registers.
#pragma once

class MenuBanner {
public:
    virtual ~MenuBanner() = default;
    virtual bool HasBanner() const = 0;
    // Destroys the banner on screen and forgets it.
    virtual void DestroyBanner() = 0;
    // Asks for a new banner (`AdmobScript.RequestBanner`).
    virtual void RequestBanner() = 0;
};
