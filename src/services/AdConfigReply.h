// The ad-configuration service's reply, read into the three thresholds or a reason why not.
#pragma once

#include <string>
#include <string_view>

struct AdConfigReply {
    enum class Kind {
        Valid,    // "code" 0 with the three integers in "data"
        Refused,  // a "code" other than 0: the settings stay as they are
        Broken,   // not JSON, or JSON of another shape: nothing is applied either
    };
    Kind kind = Kind::Broken;
    int code = 0;
    int showAdBar = 0;
    int showInterstitial = 0;
    int noAdCount = 0;
    // What is wrong with a broken reply, for the log.
    std::string problem;

    // Never throws; a value that is not a whole number fitting an int makes the reply
    // broken as a whole, so no half of it is ever applied.
    static AdConfigReply Parse(std::string_view text);
};
