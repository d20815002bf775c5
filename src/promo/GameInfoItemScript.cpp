// A more-games slot: texts by language, the store page, the icon from cache or network.
#include "promo/GameInfoItemScript.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/UrlOpener.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "platform/GameSettings.h"
#include "promo/CacheFileName.h"
#include "promo/CacheFolder.h"
#include "promo/MoreGameChecker.h"
#include "text/GTXTStorageLoc.h"

using g::txt::GTXTStorageLoc;

namespace {

// Fills one slot from a catalogue entry and manages its icon. Init chooses the texts by language,
// sets the store address that View opens later, and starts SetIcon as a coroutine. SetIcon loads
// the picture from the cache folder or downloads and caches it, then passes it to ShowIcon.
// ReleaseIcon goes back to the placeholder that Awake remembered, so Awake has to run before the
// first icon is shown.
bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// rfind from position 0 can match only at the start, so this is a case-sensitive prefix test.
bool WebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// The icon's cache name, unless it would take the name of the catalogue's own files.
std::optional<std::string> IconName(const std::string& url) {
    auto name = CacheFileName::FromUrl(url);
    // Icons share the folder with the catalogue and its digest; an icon under either name would
    // overwrite that file.
    if (!name || *name == MoreGameChecker::CatalogueName() || *name == MoreGameChecker::DigestName()) return std::nullopt;
    // CacheFolder::Write uses this ending for its temporary files.
    if (name->size() >= 5 && name->compare(name->size() - 5, 5, ".part") == 0) return std::nullopt;
    return name;
}

}  // namespace

void GameInfoItemScript::Awake() {
    // The texture is recognised by name, so some other picture in the image is not mistaken for
    // the placeholder.
    if (m_RawImage && m_RawImage->texture && m_RawImage->texture->name() == kPlaceholder)
        placeholder_ = m_RawImage->texture;
}

void GameInfoItemScript::Init(const GameEntry& dict) {
    // A missing key reads as an empty text; find is used because `dict` is const and must not gain
    // entries.
    auto value = [&](const char* key) {
        auto it = dict.find(key);
        return it == dict.end() ? std::string() : it->second;
    };
    const bool zh = GTXTStorageLoc::GetLanguage() == GTXTStorageLoc::ELanguage::zh;
    if (m_Title) m_Title->SetText(value(zh ? "title_zh" : "title_en"));
    if (m_Desc) m_Desc->SetText(value(zh ? "desc_zh" : "desc_en"));
    // A store id from the network goes into an address only when it is a number.
    const std::string appleId = value("apple_id");
    // A slot is filled again at later showings, so the previous game's address must go before the
    // new id is tested.
    m_AppleIdUrl.clear();
    // An id of "123" ends the address with "/cn/app/id123" in Chinese and "/us/app/id123"
    // otherwise.
    if (AllDigits(appleId)) m_AppleIdUrl = GameSettings::Get().APPLE_HOST + (zh ? "/cn/app/id" : "/us/app/id") + appleId;
    else eng::Log::Warning("more games: \"apple_id\" is not a number; no store page for this game");
    StartCoroutine(SetIcon(value("icon")), "SetIcon");
}

// `url` is taken by value because the coroutine goes on after Init's temporary text is gone.
eng::Routine GameInfoItemScript::SetIcon(std::string url) {
    eng::HttpClient* http = eng::HttpClient::Current();
    // Without a client or a web address the slot keeps its current picture.
    if (!http || !WebAddress(url)) co_return;
    auto folder = MoreGameChecker::GetLocalPath();
    auto name = IconName(url);
    if (folder && name && CacheFolder::Exists(*folder + *name)) {
        // The cached file goes through the same client, so picture() does the decoding on both
        // paths.
        auto file = http->Get(CacheFolder::FileUrl(*folder + *name));
        co_await eng::WaitForTransfer{file};
        if (file->success()) ShowIcon(file->picture());
        co_return;
    }
    auto download = http->Get(url);
    co_await eng::WaitForTransfer{download};
    if (!download->success()) co_return;
    auto picture = download->picture();
    // Only a picture is kept: a cached icon is never fetched again.
    if (!picture) co_return;
    // Caching is optional: with no folder, no usable name or a failed write, the icon is still
    // shown.
    if (folder && name) CacheFolder::Write(*folder, *name, download->bytes());
    ShowIcon(picture);
}

void GameInfoItemScript::ShowIcon(std::shared_ptr<eng::Texture> icon) {
    // A null picture leaves the current one in place.
    if (icon && m_RawImage) m_RawImage->texture = std::move(icon);
}

void GameInfoItemScript::ReleaseIcon() {
    // Nothing to let go of while the placeholder is showing. If Awake found no placeholder, the
    // assignment below leaves the image without a texture.
    if (!m_RawImage || !m_RawImage->texture || m_RawImage->texture->name() == kPlaceholder) return;
    m_RawImage->texture = placeholder_;
}

void GameInfoItemScript::View() {
    // Empty when the entry's id was not a number; the button then does nothing.
    if (m_AppleIdUrl.empty()) return;
    eng::UrlOpener::Open(m_AppleIdUrl);
}

bool GameInfoItemScript::Call(std::string_view op) {
    if (op != "View") return false;
    View();
    // True means the operation was recognised, not that a page opened.
    return true;
}

void GameInfoItemScript::RemapReferences(const eng::CloneMap& map) {
    map.Fix(m_Title);
    map.Fix(m_Desc);
    map.Fix(m_RawImage);
}

void GameInfoItemScript::Dump(nlohmann::json& out) const {
    out["m_AppleIdUrl"] = m_AppleIdUrl;
    out["icon"] = m_RawImage && m_RawImage->texture ? m_RawImage->texture->name() : "";
}
