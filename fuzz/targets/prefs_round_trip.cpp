// Fuzz target: random keys and values through the preferences API, saved, reopened: each
// value reads back as it was set, or was refused at Set with a log line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <variant>

#include "FuzzSupport.h"
#include "engine/core/Prefs.h"
#include "engine/core/Utf8Check.h"

namespace fs = std::filesystem;

namespace {

using Value = std::variant<int, float, std::string>;

// The input as a stream of operations: a kind byte, then a key and a value.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool more() const { return at < size; }
    // Past the end this gives 0, so an input cut short still forms whole operations: a lone byte 2
    // sets the empty key to the empty text.
    std::uint8_t Byte() { return at < size ? data[at++] : 0; }
    std::string Text() {
        std::size_t n = std::min<std::size_t>(Byte(), size - at);
        std::string s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    }
    template <typename T> T Raw() {
        // Zeroed first, so that bytes the input no longer has stay zero instead of being
        // indeterminate.
        T v{};
        std::size_t n = std::min(sizeof v, size - at);
        std::memcpy(&v, data + at, n);
        at += n;
        return v;
    }
};

// Compares bits, not values: 0.0 and -0.0 are equal under == but differ here, so a lost sign is
// noticed.
bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The top-level keys of the written file, each once.
void CheckWrittenKeys(const fs::path& file, std::size_t expected) {
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::multiset<std::string> keys;
    // Keys are gathered while parsing because the finished object holds each key once and would
    // hide a duplicate. Depth 1 is the outermost object's keys, and the final false turns a syntax
    // error into a discarded document instead of an exception.
    auto doc = nlohmann::json::parse(text, [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& v) {
        if (depth == 1 && event == nlohmann::json::parse_event_t::key) keys.insert(v.get<std::string>());
        return true;
    }, false);
    fuzz::Check(!doc.is_discarded() && doc.is_object(), "the store wrote a file it cannot read");
    std::set<std::string> distinct(keys.begin(), keys.end());
    fuzz::Check(distinct.size() == keys.size(), "the store wrote two entries with the same key");
    fuzz::Check(keys.size() == expected, "the file holds other keys than were set");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    const fs::path folder = fuzz::EmptyFolder("prefs_round_trip");
    eng::Prefs::Open(folder.string());
    std::map<std::string, Value> expected;
    Reader in{data, size};
    while (in.more()) {
        // Any byte selects an operation: 6 % 4 is 2, a text. Each round consumes at least this
        // byte, so the loop ends.
        const std::uint8_t kind = in.Byte() % 4;
        const std::string key = in.Text();
        const bool keyOk = eng::Utf8Check::Valid(key);
        // Emptied for each operation, so that a "refused" found below can't come from an earlier
        // one.
        eng::Log::Clear();
        bool stored = false, storable = keyOk;
        Value value;
        if (kind == 0) {
            const int v = in.Raw<int>();
            stored = eng::Prefs::SetInt(key, v);
            value = v;
        } else if (kind == 1) {
            const float v = in.Raw<float>();
            stored = eng::Prefs::SetFloat(key, v);
            // JSON has no way to write NaN or infinity, so a float must be finite as well as have
            // a valid key.
            storable = keyOk && std::isfinite(v);
            value = v;
        } else if (kind == 2) {
            const std::string v = in.Text();
            stored = eng::Prefs::SetString(key, v);
            storable = keyOk && eng::Utf8Check::Valid(v);
            value = v;
        } else {
            eng::Prefs::DeleteKey(key);
            // The key count taken after saving then also fails if a deleted key is still in the
            // file.
            expected.erase(key);
            continue;
        }
        fuzz::Check(stored == storable, stored ? "a value that cannot be kept was taken" : "a storable value refused");
        // A refusal leaves the key's earlier entry in place: after 1.5 is set and NaN refused, the
        // key must still read 1.5.
        if (stored) expected[key] = value;
        else fuzz::Check(eng::Log::Contains("refused"), "a refusal without a log line");
    }
    eng::Prefs::Save();
    eng::Prefs::Close();
    if (!expected.empty()) CheckWrittenKeys(folder / "prefs.json", expected.size());

    eng::Prefs::Open(folder.string());
    for (const auto& [key, value] : expected) {
        fuzz::Check(eng::Prefs::HasKey(key), "a key lost on the round trip");
        if (const int* i = std::get_if<int>(&value)) {
            // An empty optional never equals an int, so a missing integer fails too.
            fuzz::Check(eng::Prefs::TryGetInt(key) == *i, "an integer changed on the round trip");
        } else if (const float* f = std::get_if<float>(&value)) {
            // The fallback is NaN and only finite floats are expected, so a fallback can't pass
            // for the stored value.
            fuzz::Check(SameFloat(eng::Prefs::GetFloat(key, std::nanf("")), *f), "a float changed on the round trip");
        } else {
            const std::string& s = std::get<std::string>(value);
            // The fallback is one character longer than the expected text, so it can't match
            // either.
            fuzz::Check(eng::Prefs::GetString(key, s + "x") == s, "a text changed on the round trip");
        }
    }
    eng::Prefs::Close();
    return 0;
}
