// Profile load, verification, reset and saves.
#include "profile/Sys.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Math.h"
#include "engine/core/Prefs.h"
#include "BuildSalts.h"
#include "profile/Counter.h"
#include "profile/ProfileState.h"
#include "util/Md5Hex.h"

using eng::Prefs;
using g::utils::Md5Hex;

namespace {
std::string NameDigest(const std::string& name) { return Md5Hex(name + build_salts::kNameSalt); }
std::string GoldDigest(int gold) { return Md5Hex(std::to_string(gold) + build_salts::kGoldSalt); }
// This digest covers both scores, so a save that changes either one has to write it again, as
// SaveSendScore and SaveCoin do.
std::string ScoreDigest(int best, int sent) {
    return Md5Hex(std::to_string(best) + std::to_string(sent) + build_salts::kScoreSalt);
}
}  // namespace

int Sys::Load() {
    // The value from before the increment is kept, because the return value below needs it to tell
    // a first launch (0) from a later one.
    int counter = Prefs::GetInt("counter", 0);
    Prefs::SetInt("counter", Counter::Next(counter));

    ProfileState::bestScore = Prefs::GetInt("Gold", 0);
    ProfileState::lastSendedScore = Prefs::GetInt("PlayerLastSendedScore", 0);
    ProfileState::nameChanged = Prefs::GetInt("NameChanged", 0);
    ProfileState::playerName = Prefs::GetString("PlayerName", "Player");

    std::string nameHash = Prefs::GetString("PlayerNameHash", "");
    std::string goldHash = Prefs::GetString("SystemHash2", "");
    std::string scoreHash = Prefs::GetString("SystemHash", "");

    // On an empty store the digests read as "" and cannot match, so a first launch also takes the
    // reset path, which writes a complete valid profile.
    bool ok = nameHash == NameDigest(ProfileState::playerName) && goldHash == GoldDigest(ProfileState::bestScore) &&
              scoreHash == ScoreDigest(ProfileState::bestScore, ProfileState::lastSendedScore);
    if (ok) return 0;

    ProfileState::playerName = "Player";
    ProfileState::bestScore = 0;
    ProfileState::lastSendedScore = 0;
    ProfileState::nameChanged = 0;
    Prefs::SetString("PlayerName", ProfileState::playerName);
    Prefs::SetString("PlayerNameHash", NameDigest(ProfileState::playerName));
    // The reset writes the name keys itself instead of calling SaveName, which would set
    // NameChanged to 1.
    Prefs::SetInt("NameChanged", 0);
    SaveSendScore();
    SaveCoin(0);
    return counter != 0 ? 1 : 0;
}

void Sys::SaveName() {
    Prefs::SetString("PlayerName", ProfileState::playerName);
    Prefs::SetString("PlayerNameHash", NameDigest(ProfileState::playerName));
    Prefs::SetInt("NameChanged", 1);
    ProfileState::nameChanged = 1;
}

// Records the current best as sent. Neither "Gold" nor the name's digest is written here, so the
// best score and name in memory must match what SaveCoin and SaveName stored; otherwise the next
// Load finds a mismatch and resets the profile.
void Sys::SaveSendScore() {
    ProfileState::lastSendedScore = ProfileState::bestScore;
    Prefs::SetString("PlayerName", ProfileState::playerName);
    Prefs::SetInt("PlayerLastSendedScore", ProfileState::lastSendedScore);
    Prefs::SetString("SystemHash", ScoreDigest(ProfileState::bestScore, ProfileState::lastSendedScore));
}

// Takes the value as the new best without comparing it with the old one, so a caller that wants
// only improvements must check first.
void Sys::SaveCoin(int gold) {
    ProfileState::bestScore = gold;
    Prefs::SetInt("Gold", ProfileState::bestScore);
    Prefs::SetString("SystemHash2", GoldDigest(gold));
    Prefs::SetString("SystemHash", ScoreDigest(ProfileState::bestScore, ProfileState::lastSendedScore));
}

void Sys::InitLine(const std::string& name, const std::string& val, int type) {
    if (Prefs::HasKey(name)) return;
    switch (type) {
        // Text that does not start with a number is stored as 0.
        case 0: Prefs::SetInt(name, static_cast<int>(std::strtol(val.c_str(), nullptr, 10))); break;
        case 1: Prefs::SetFloat(name, std::strtof(val.c_str(), nullptr)); break;
        case 2: Prefs::SetString(name, val); break;
        default: Prefs::SetInt(name, 0); break;
    }
}

// Works on the absolute value and puts the sign back last, so -100 with step 45 gives -90. Full
// turns are counted before snapping: 370 gives 360 - 360 = 0, while 350 gives 360. The step must
// not be 0.
float Sys::StepAngle(float angle, float step) {
    const int s = angle < 0 ? -1 : 1;
    const float a = std::fabs(angle);
    const int r = eng::RoundToInt(a / step);
    return static_cast<float>(s) * (static_cast<float>(r) * step - std::floor(a / 360.0f) * 360.0f);
}

// Groups digits in threes from the right: "1234567" gets spaces at 4 and then 1, giving "1 234
// 567". The rounded-up bound keeps "123456" from getting a leading space.
std::string Sys::NormalizeTextScore(const std::string& score) {
    const std::size_t len = score.size();
    std::string out = score;
    // Each insertion lies to the right of the next position, so the positions hold.
    for (std::size_t k = 1; k < (len + 2) / 3; ++k) out.insert(len - 3 * k, 1, ' ');
    return out;
}
