// The game flow's front end to the ad component: asks for interstitials, nothing more.
#pragma once

#include "engine/core/Behaviour.h"

// The scene links it to the flow controller (its `DelayShowAdv` and `Quit`).
class Promo : public eng::Behaviour {
    TW_COMPONENT(Promo)
public:
    // `AdmobScript.Instance.ShowInterstitial()`, when there is one.
    void ShowInterstitial();
    // A full-screen ad of the network is up.
    bool CoversScreen() const;
    // An ad of the network covers the pointer: the world below takes no tap there.
    bool CoversPointer() const;
    void RequestInterstitial() {}
    void SignOut() {}
    void Open() {}
    void HandleInterstitialOpened() {}
    void HandleInterstitialClosing() {}
    void HandleInterstitialClosed() {}
    void HandleInterstitialLeftApplication() {}
};
