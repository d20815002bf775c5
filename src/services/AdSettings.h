// The ad and analytics ids, and how the desktop's house ads behave, from assets/ads.json.
#pragma once

#include <optional>
#include <string>

struct AdSettings {
    std::string appId = "ca-app-pub-7301945528164402~6052781934";
    std::string adBarUnitId = "ca-app-pub-7301945528164402/2390516877";
    std::string adInterstitialUnitId = "ca-app-pub-7301945528164402/8764353530";
    std::string adRewardVideoUnitId = "ca-app-pub-7301945528164402/4825108521";
    std::string analyticsProductId = "B27C4E10F8A54D6E9A3D61C2F07E5B49";
    // Whether house ads fill ("fill") or not ("nofill"); --ad-fill overrides it.
    bool houseAdFill = true;
    // Real seconds a house ad takes to load.
    double houseAdLoadSeconds = 0.5;

    // The settings in force: the file over the defaults, read once, then the override.
    static const AdSettings& Get();
    // Parses a settings document; a damaged one, or a value of the wrong kind, keeps the
    // default with a log line.
    static AdSettings FromJson(const std::string& text);
    // The command line's choice of fill, applied over the file.
    static void OverrideFill(bool fill);

private:
    static AdSettings& Current();
};
