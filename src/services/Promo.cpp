// The interstitial front end the flow controller calls from its dialogs.
#include "services/Promo.h"

#include "engine/input/Input.h"
#include "platform/AdNetwork.h"
#include "services/AdmobScript.h"

// Passes interstitial requests to the live AdmobScript and asks the current ad network what it
// covers. With no ad component the request does nothing; with no network both questions answer
// false.
void Promo::ShowInterstitial() {
    if (AdmobScript::Instance) AdmobScript::Instance->ShowInterstitial();
}

bool Promo::CoversScreen() const {
    auto* network = platform::AdNetwork::Current();
    return network && network->FullScreenAdShowing();
}

bool Promo::CoversPointer() const {
    auto* network = platform::AdNetwork::Current();
    eng::Vec2 p = eng::Input::mousePosition();
    return network && network->CoversScreenPoint(p.x, p.y);
}
