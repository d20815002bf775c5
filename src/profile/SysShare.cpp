// Sys: the share addresses for the three networks, the share pictures and the store links.
#include <string>

#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/UrlOpener.h"
#include "engine/net/Url.h"
#include "platform/GameSettings.h"
#include "profile/Sys.h"
#include "profile/StoreLinkBadges.h"
#include "text/GTXTStorageLoc.h"

using g::txt::GTXTStorageLoc;

// Builds the addresses for sharing and for the store pages and hands them to the URL opener. The
// share methods take their picture from GetShareImage, which fills two static lists when they are
// empty and draws from the one for the current language. The store methods go through MarkUsed
// first, which records the use in the preferences and raises a static badge flag.
std::vector<std::string> Sys::shareImages;
std::vector<std::string> Sys::shareImages_cn;
bool StoreLinkBadges::moreGameIconUpdate = false;
bool StoreLinkBadges::rateGameIconUpdate = false;

namespace {

void FillShareImages() {
    // A list that already has entries is left alone, so the settings are read again only while it
    // is empty.
    if (Sys::shareImages.empty()) Sys::shareImages = GameSettings::Get().shareImages;
    // The score server of the settings, not a --server stand-in: shared posts need the
    // public host.
    if (Sys::shareImages_cn.empty())
        for (int i = 1; i <= 4; ++i)
            Sys::shareImages_cn.push_back(GameSettings::Get().SCORE_SERVER + "/games/tarnwhistle/screen-" +
                                          std::to_string(i) + ".jpg");
}

// Stores 1 under `key` the first time and flags the badge that reads it.
void MarkUsed(const char* key, bool& shouldUpdate) {
    // A stored value other than 0 means the link was used before; the flag is then left as it is,
    // not cleared.
    if (eng::Prefs::GetInt(key, 0) != 0) return;
    eng::Prefs::SetInt(key, 1);
    shouldUpdate = true;
}

}  // namespace

std::string Sys::GetShareImage() {
    FillShareImages();
    const bool chinese = GTXTStorageLoc::GetLanguage() == GTXTStorageLoc::ELanguage::zh;
    const auto& list = chinese ? shareImages_cn : shareImages;
    // The settings may supply no pictures; the share address then carries an empty picture value.
    if (list.empty()) return {};
    // The size is passed as the upper bound, so the index stays in range only because Range leaves
    // that bound out.
    return list[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(list.size())))];
}

void Sys::ShareFacebook(const std::string& appId, const std::string& url, const std::string& title,
                        const std::string& caption, const std::string& description) {
    // The same host serves as the dialog's address and, with a slash added, as the page to return
    // to.
    const std::string& host = GameSettings::Get().FACEBOOK_HOST;
    // The link, texts and picture are escaped so that a "?" or "&" inside them cannot end their
    // own parameter. `appId` is joined as given.
    eng::UrlOpener::Open(host + "/dialog/feed" + "?app_id=" + appId + "&link=" + eng::Url::Escape(url) + "&name=" + eng::Url::Escape(title) +
                         "&caption=" + eng::Url::Escape(caption) + "&description=" + eng::Url::Escape(description) +
                         "&picture=" + eng::Url::Escape(GetShareImage()) + "&redirect_uri=" + eng::Url::Escape(host + "/"));
}

void Sys::ShareVk(const std::string& url, const std::string& title, const std::string& description) {
    // The picture is drawn anew for each share, so two shares of the same page can show different
    // ones.
    eng::UrlOpener::Open(GameSettings::Get().VK_HOST + "/share.php" + "?url=" + eng::Url::Escape(url) + "&title=" + eng::Url::Escape(title) +
                         "&description=" + eng::Url::Escape(description) + "&image=" + eng::Url::Escape(GetShareImage()) +
                         "&noparse=true");
}

void Sys::RateGame() {
    // The use is recorded before the page opens, so it counts whatever comes of the opening.
    MarkUsed("rate_game_icon", StoreLinkBadges::rateGameIconUpdate);
    eng::UrlOpener::Open(GameSettings::Get().TAPTAP_HOST + "/app/" + GameSettings::Get().taptapId);
}

void Sys::MoreGame() {
    // This link has its own key and flag, so using it does not affect the rating badge.
    MarkUsed("more_game_icon", StoreLinkBadges::moreGameIconUpdate);
    eng::UrlOpener::Open(GameSettings::Get().TAPTAP_HOST + "/developer/" + GameSettings::Get().taptapDeveloperId);
}
