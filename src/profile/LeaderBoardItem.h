// One leaderboard row: the rank-and-name label and the score label.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/UILabel.h"

class LeaderBoardItem : public eng::Behaviour {
    TW_COMPONENT(LeaderBoardItem)
public:
    eng::Handle<eng::UILabel> Name;
    eng::Handle<eng::UILabel> Score;
    // The rank before the name; with none, the name label shows it too.
    eng::Handle<eng::UILabel> Rank;

    // Both labels empty.
    void Clear();
    // Rank `rank` (from 1) for `name`, and the score text as it is to be shown.
    void Fill(int rank, const std::string& name, const std::string& score);
    // Marks the row as the player's own (a warm tint), or unmarks it.
    void SetOwn(bool on);
    bool own() const { return own_; }
    // The text before the name: the rank right-aligned by spaces, a full stop, two spaces.
    static std::string RankLabel(int rank);

    void Dump(nlohmann::json& out) const override;
    static constexpr eng::Color kOwnTint{1.0f, 0.78f, 0.3f, 0.35f};
    void RemapReferences(const eng::CloneMap& map) override {
        map.Fix(Name);
        map.Fix(Score);
        map.Fix(Rank);
    }

private:
    bool own_ = false;
    eng::Color plainTint_;
};
