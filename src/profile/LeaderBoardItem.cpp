// Writing one leaderboard row.
#include "profile/LeaderBoardItem.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/UIImage.h"

void LeaderBoardItem::Clear() {
    if (Name) Name->SetText("");
    if (Score) Score->SetText("");
    if (Rank) Rank->SetText("");
    SetOwn(false);
}

void LeaderBoardItem::SetOwn(bool on) {
    auto* image = gameObject().GetComponent<eng::UIImage>();
    if (on && !own_ && image) plainTint_ = image->color;
    if (image) image->color = on ? kOwnTint : (own_ ? plainTint_ : image->color);
    own_ = on;
}

namespace {

// Whether the text holds a letter of a right-to-left script (Hebrew, Arabic and their
// presentation forms).
bool HasRightToLeft(const std::string& s) {
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        auto b = static_cast<unsigned char>(s[i]), c = static_cast<unsigned char>(s[i + 1]);
        if (b >= 0xD6 && b <= 0xDF) return true;  // U+0580..U+07FF
        if (b == 0xE0 && c >= 0xA0 && c <= 0xA3) return true;  // U+0800..U+08FF
        if (b == 0xEF && ((c >= 0xAC && c <= 0xB7) || (c >= 0xB9 && c <= 0xBB))) return true;  // U+FB00..U+FEFF
    }
    return false;
}

}  // namespace

void LeaderBoardItem::Fill(int rank, const std::string& name, const std::string& score) {
    // A right-to-left name would turn the whole row around, rank and all; the mark keeps
    // the row reading from the left, as every other row does.
    const std::string mark = HasRightToLeft(name) ? "\xE2\x80\x8E" : "";
    if (Rank) Rank->SetText(RankLabel(rank));
    if (Name) Name->SetText(mark + (Rank ? "" : RankLabel(rank)) + name);
    if (Score) Score->SetText(score);
}

std::string LeaderBoardItem::RankLabel(int rank) {
    const char* pad = rank < 10 ? "     " : rank < 100 ? "   " : "";
    return pad + std::to_string(rank) + ".  ";
}

void LeaderBoardItem::Dump(nlohmann::json& out) const {
    out["name"] = (Rank ? Rank->text() : "") + (Name ? Name->text() : "");
    out["score"] = Score ? Score->text() : "";
    out["own"] = own_;
}
