// Reading the ad configuration without trusting its shape.
#include "services/AdConfigReply.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Writes out only on success; on failure out keeps its value and problem names the key. The number
// must be written as an integer: 5 passes, 5.0 is stored as a float and is refused, and 2147483648
// is one past the largest int, so it is out of range.
bool ReadInt(const json& object, const char* key, int& out, std::string& problem) {
    auto it = object.find(key);
    if (it == object.end()) {
        problem = std::string("\"") + key + "\" is missing";
        return false;
    }
    if (it->is_number_integer()) {
        // Unsigned values above INT64_MAX land here too; compare without overflow.
        if (it->is_number_unsigned() ? it->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                                     : (it->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                        it->get<std::int64_t>() <= std::numeric_limits<int>::max())) {
            out = static_cast<int>(it->get<std::int64_t>());
            return true;
        }
        problem = std::string("\"") + key + "\" is out of range";
        return false;
    }
    problem = std::string("\"") + key + "\" is not a whole number";
    return false;
}

}  // namespace

AdConfigReply AdConfigReply::Parse(std::string_view text) {
    AdConfigReply r;
    // The last argument turns exceptions off: bad text comes back as a discarded value, tested
    // next.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        r.problem = "not JSON";
        return r;
    }
    if (!j.is_object()) {
        r.problem = "not a JSON object";
        return r;
    }
    // r starts as Broken, so an early return needs only a problem text. The code is read before
    // "data", so a refusal needs no "data" at all.
    if (!ReadInt(j, "code", r.code, r.problem)) return r;
    if (r.code != 0) {
        r.kind = Kind::Refused;
        return r;
    }
    auto data = j.find("data");
    if (data == j.end() || !data->is_object()) {
        r.problem = "\"data\" is not an object";
        return r;
    }
    // The thresholds go into a copy while problems go into r. If showAdBar reads as 30 and
    // showInterstitial is missing, r is returned with showAdBar still 0.
    AdConfigReply v = r;
    if (!ReadInt(*data, "showAdBar", v.showAdBar, r.problem) ||
        !ReadInt(*data, "showInterstitial", v.showInterstitial, r.problem) ||
        !ReadInt(*data, "noAdCount", v.noAdCount, r.problem))
        return r;
    v.kind = Kind::Valid;
    return v;
}
