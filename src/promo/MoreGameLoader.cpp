// The loader's poll of the checker, the load through the HTTP client and the button.
#include "promo/MoreGameLoader.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "promo/CacheFolder.h"
#include "promo/MoreGameChecker.h"

// Polls MoreGameChecker::HasGames until a catalogue is reported in the cache, then StartLoad reads
// that file through the HTTP client, parses it into the static GameList and passes it to
// onMoreGameLoad. The list outlives the loader that read it, so a later loader skips the polling
// and calls the handler straight from Start.
std::optional<std::vector<GameEntry>> MoreGameLoader::GameList;
MoreGameLoader* MoreGameLoader::Instance = nullptr;
bool MoreGameLoader::bSwitch = true;

namespace {
float Now() { return eng::Time::realtimeSinceStartup(); }
}  // namespace

void MoreGameLoader::Start() {
    Instance = this;
    // Started at 20 s this stores 17, so the mark is already reached; the look after that comes at
    // 23 s or later.
    startTime = Now() - kPollSeconds;
    needUpdate = true;
    onMoreGameLoad = [this](const std::vector<GameEntry>& list) { ShowButtonFor(list); };
    if (GameList) {
        needUpdate = false;
        onMoreGameLoad(*GameList);
    }
}

void MoreGameLoader::Update() {
    if (!needUpdate) return;
    // At or past the mark: the first look falls on the first frame.
    if (Now() < startTime + kPollSeconds) return;
    startTime = Now();
    if (!MoreGameChecker::HasGames) return;
    // Lowered before the coroutine starts, so later frames cannot launch a second load.
    needUpdate = false;
    StartCoroutine(StartLoad(), "StartLoad");
}

void MoreGameLoader::OnDestroy() {
    // A newer loader may already have taken Instance; the comparison keeps its pointer intact.
    if (Instance == this) Instance = nullptr;
}

eng::Routine MoreGameLoader::StartLoad() {
    eng::HttpClient* http = eng::HttpClient::Current();
    if (!http) {
        eng::Log::Write("more games: no HTTP client to read the catalogue");
        co_return;
    }
    auto file = http->Get(CacheFolder::FileUrl(MoreGameChecker::GetLocalApple()));
    co_await eng::WaitForTransfer{file};
    if (!file->success()) {
        eng::Log::Write(file->error());
        co_return;
    }
    // An empty result still counts as loaded; ShowButtonFor then leaves the button alone.
    GameList = MoreGameCatalogue::Parse(file->text());
    if (!GameList->empty()) eng::Log::Write("Load MoreGame Done!");
    if (onMoreGameLoad) onMoreGameLoad(*GameList);
}

void MoreGameLoader::ShowButton() {
    if (GameList) ShowButtonFor(*GameList);
}

void MoreGameLoader::ShowButtonFor(const std::vector<GameEntry>& list) {
    if (list.empty() || !bSwitch || !m_MoreGameBtn) return;
    m_MoreGameBtn->SetActive(true);
}

void MoreGameLoader::RemapReferences(const eng::CloneMap& map) { map.Fix(m_MoreGameBtn); }

void MoreGameLoader::Dump(nlohmann::json& out) const {
    out["needUpdate"] = needUpdate;
    out["bSwitch"] = bSwitch;
    // -1 means not loaded, 0 means loaded without games.
    out["gameCount"] = GameList ? static_cast<int>(GameList->size()) : -1;
}
