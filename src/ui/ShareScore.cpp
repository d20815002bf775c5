// ShareScore: each share button sends the best score with the game's title.
#include <string>

#include "engine/core/Time.h"
#include "engine/core/UrlOpener.h"
#include "engine/net/Url.h"
#include "platform/GameSettings.h"
#include "game/Globals.h"
#include "profile/Sys.h"
#include "text/GTXTStorageLoc.h"
#include "ui/ShareScore.h"

using g::txt::GTXTStorageLoc;

namespace {
std::string Title() { return GTXTStorageLoc::Instance().Get("title"); }
}  // namespace

bool ShareScore::Ready(Service s) const {
    const float now = eng::Time::realtimeSinceStartup();
    if (now - last_[s] < kRepeatBlock) return false;
    last_[s] = now;
    return true;
}

std::string ShareScore::GetDesc(const std::string& title) const {
    return GTXTStorageLoc::Instance().Get("share_desc", {Sys::NormalizeTextScore(std::to_string(Globals::bestScore)), title});
}

void ShareScore::ShareFacebook() const {
    if (!Ready(kFacebook)) return;
    const std::string title = Title();
    Sys::ShareFacebook(Globals::fbID, Globals::APPLE_URL, title, "Apple Store", GetDesc(title));
}

void ShareScore::ShareTwitter() const {
    if (!Ready(kTwitter)) return;
    const std::string text = GetDesc(Title());
    const GameSettings& s = GameSettings::Get();
    // Each value is escaped by itself, so a space or an ampersand in the description stays inside
    // the text parameter and cannot start another one.
    eng::UrlOpener::Open(s.TWITTER_HOST + "/intent/tweet" + "?text=" + eng::Url::Escape(text) + "&url=" +
                         eng::Url::Escape(Globals::APPLE_URL) + "&related=" + eng::Url::Escape(s.twitterAccount) +
                         "&lang=" + eng::Url::Escape("en"));
}

void ShareScore::ShareVk() const {
    if (!Ready(kVk)) return;
    const std::string title = Title();
    Sys::ShareVk(Globals::APPLE_URL, title, GetDesc(title));
}
