// The game flow's front end to the ad component: asks for interstitials, nothing more.
#pragma once

#include "engine/core/Behaviour.h"
#include "game/FlowLinks.h"

// Registers itself as the flow controller's ad front end while it lives.
class Promo : public eng::Behaviour, public AdFront {
    TW_COMPONENT(Promo)
public:
    void Awake() override;
    void OnDestroy() override;

    // `AdmobScript.Instance.ShowInterstitial()`, when there is one.
    void ShowInterstitial() override;
    // An ad of the network covers the pointer: the world below takes no tap there.
    bool CoversPointer() const override;
    void RequestInterstitial() {}
    void SignOut() override {}
    void Open() {}
    void HandleInterstitialOpened() {}
    void HandleInterstitialClosing() {}
    void HandleInterstitialClosed() {}
    void HandleInterstitialLeftApplication() {}
};
