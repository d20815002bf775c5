// The services' objects and the links that let the flow and the menu reach them.
#include "scene/ServicesScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/FlowLinks.h"
#include "game/Globals.h"
#include "game/ServiceUrls.h"
#include "services/AdSettings.h"
#include "services/AdmobScript.h"
#include "services/NotificationsScript.h"
#include "services/Promo.h"
#include "services/TalkingDataScript.h"
#include "text/GTXTStorageLoc.h"
#include "ui/Menu2D.h"
#include "ui/MenuBanner.h"

namespace scene {
namespace {

// The flow controller's ad front end: the scene's Promo, while it lives.
class PromoLink : public AdFront {
public:
    // A handle rather than a raw pointer, because this link is a static that outlives the scene's
    // objects; each call tests it first.
    eng::Handle<Promo> promo;
    void ShowInterstitial() override {
        if (promo) promo->ShowInterstitial();
    }
    void SignOut() override {
        if (promo) promo->SignOut();
    }
    // With no Promo alive the answer is false, so a missing ad front end never counts as covering
    // anything.
    bool CoversScreen() const override { return promo && promo->CoversScreen(); }
    bool CoversPointer() const override { return promo && promo->CoversPointer(); }
};

// The menu's banner slot: the one ad component of the process.
class BannerSlot : public MenuBanner {
public:
    // The instance is looked up on every call, so the slot holds no pointer of its own; without an
    // instance it reports no banner and the other two calls do nothing.
    bool HasBanner() const override { return AdmobScript::Instance && AdmobScript::Instance->HasBanner(); }
    void DestroyBanner() override {
        if (AdmobScript::Instance) AdmobScript::Instance->DestroyBanner();
    }
    void RequestBanner() override {
        if (AdmobScript::Instance) AdmobScript::Instance->RequestBanner();
    }
};

// Built on first use and kept until the process ends, so the address handed to FlowLinks stays
// valid after a scene is gone.
PromoLink& ThePromoLink() {
    static PromoLink link;
    return link;
}

BannerSlot& TheBannerSlot() {
    static BannerSlot slot;
    return slot;
}

}  // namespace

std::string AdConfigUrl() { return ServiceUrls::AdShow() + "?game=" + Globals::GameTitle + "&ver=" + Globals::adv_version; }

void BuildServices(eng::Scene& scene) {
    const AdSettings& ids = AdSettings::Get();
    auto* ads = scene.CreateObject("Admob")->AddComponent<AdmobScript>();
    // These fields are filled after AddComponent has returned, so nothing that runs inside that
    // call can see them.
    ads->appId = ids.appId;
    ads->adBarUnitId = ids.adBarUnitId;
    ads->adInterstitialUnitId = ids.adInterstitialUnitId;
    ads->adRewardVideoUnitId = ids.adRewardVideoUnitId;
    ads->configUrl = AdConfigUrl();

    // Calling this again points the same static link at the new Promo; the addresses stored in the
    // next two lines don't change.
    ThePromoLink().promo = scene.CreateObject("Promo")->AddComponent<Promo>();
    FlowLinks::promo = &ThePromoLink();
    Menu2D::banner = &TheBannerSlot();

    // The lambda asks the store each time a text is wanted, so nothing is copied here and the
    // lookup happens when the reminder code calls it.
    scene.CreateObject("Notifications")->AddComponent<NotificationsScript>()->texts = [](const std::string& id) {
        return g::txt::GTXTStorageLoc::Instance().Get(id);
    };
    scene.CreateObject("TalkingData")->AddComponent<TalkingDataScript>()->productId = ids.analyticsProductId;
}

}  // namespace scene
