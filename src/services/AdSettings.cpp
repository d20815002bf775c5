// Reading assets/ads.json over the compiled-in ids.
#include "services/AdSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "platform/HouseAdNetwork.h"

// Starts from the built-in values and replaces them key by key, so one bad value costs only its
// own setting. A missing key is no error and is passed over without a log line.
AdSettings AdSettings::FromJson(const std::string& text) {
    AdSettings s;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        eng::Log::Warning("ads.json does not parse; using built-in ad settings");
        return s;
    }
    auto wrong = [](const char* key) { eng::Log::Warning(std::string("ads.json: ") + key + " has the wrong kind of value; using the built-in one"); };
    // Pairs each key with the address of its field in s, so a new text setting needs just one more
    // pair here.
    for (auto [key, field] : {std::pair{"appId", &s.appId}, {"adBarUnitId", &s.adBarUnitId},
                              {"adInterstitialUnitId", &s.adInterstitialUnitId},
                              {"adRewardVideoUnitId", &s.adRewardVideoUnitId},
                              {"analyticsProductId", &s.analyticsProductId}}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (it->is_string()) *field = it->get<std::string>();
        else wrong(key);
    }
    if (auto it = j.find("houseAdFill"); it != j.end())
        if (!it->is_string() || !platform::HouseAdOptions::ParseFill(it->get<std::string>(), s.houseAdFill))
            wrong("houseAdFill");
    if (auto it = j.find("houseAdLoadSeconds"); it != j.end()) {
        // Both ends count: 0 and 60 are taken, while 61 or a negative number keeps the default of
        // 0.5.
        if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 60) s.houseAdLoadSeconds = it->get<double>();
        else wrong("houseAdLoadSeconds");
    }
    return s;
}

// The file is read on the first call only, and a missing one gives the defaults. Get and
// OverrideFill share this one object.
AdSettings& AdSettings::Current() {
    static AdSettings settings = [] {
        auto text = eng::Resources::LoadText("ads.json");
        return text ? FromJson(*text) : AdSettings{};
    }();
    return settings;
}

const AdSettings& AdSettings::Get() { return Current(); }

// Going through Current loads the file first if need be, so a later first read cannot overwrite
// the override.
void AdSettings::OverrideFill(bool fill) { Current().houseAdFill = fill; }
