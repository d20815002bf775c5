// The game's score requests and the replies it reads: addresses, the table text, the rank.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One line of a table reply; `wellFormed` is false when it does not split into exactly
// a name and a score at one "#".
struct ScoreEntry {
    bool wellFormed = false;
    std::string name;
    std::string score;
};

// A player's own place on a board: `known` false when the reply was no success; `rank`
// 0 when the player has no score in the period.
struct OwnRank {
    bool known = false;
    long long rank = 0;
    std::string score;
};

class ScoreProtocol {
public:
    // Every good reply starts with this.
    static constexpr std::string_view kSuccess = "true01";

    static bool IsSuccess(std::string_view reply) { return reply.substr(0, kSuccess.size()) == kSuccess; }

    // `showUserStats` + "?game=" + title + "&period=" + period, nothing escaped.
    static std::string TableUrl(const std::string& showUserStats, const std::string& title, const std::string& period);
    // The upload address (util/ScoreWire.h); only the name is escaped.
    static std::string UploadUrl(const std::string& addUserStats, const std::string& title, const std::string& name,
                                 int score, const std::string& version, const std::string& device);

    // The player's place: `rankBase` + "?game=&period=&name=&device=", name and device escaped.
    static std::string RankUrl(const std::string& rankBase, const std::string& title, const std::string& period,
                               const std::string& name, const std::string& device);
    // "true01" then "rank#score", or "true01" alone; anything else is not known.
    static OwnRank ParseRank(std::string_view reply);

    // The entries of a table reply that starts with kSuccess, at most `rows` of them; the
    // texts are made valid UTF-8. Nothing for a reply that is not a success.
    static std::vector<ScoreEntry> ParseTable(std::string_view reply, std::size_t rows);
};
