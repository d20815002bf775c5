// Building score requests and reading table replies.
#include "profile/ScoreProtocol.h"

#include "engine/net/Url.h"
#include "text/TextUnits.h"
#include "util/ScoreWire.h"

namespace wire = g::utils::score_wire;

std::string ScoreProtocol::TableUrl(const std::string& showUserStats, const std::string& title,
                                    const std::string& period) {
    // Nothing is escaped here or for the title and period in RankUrl, so callers must pass values
    // that are already fit for a query string.
    return showUserStats + "?game=" + title + "&period=" + period;
}

std::string ScoreProtocol::UploadUrl(const std::string& addUserStats, const std::string& title,
                                     const std::string& name, int score, const std::string& version,
                                     const std::string& device) {
    return addUserStats + "?" + wire::UploadQuery({title, name, std::to_string(score), version, device}, eng::Url::Escape);
}

std::string ScoreProtocol::RankUrl(const std::string& rankBase, const std::string& title, const std::string& period,
                                   const std::string& name, const std::string& device) {
    return rankBase + "?game=" + title + "&period=" + period + "&name=" + eng::Url::Escape(name) +
           "&device=" + eng::Url::Escape(device);
}

OwnRank ScoreProtocol::ParseRank(std::string_view reply) {
    OwnRank out;
    if (!IsSuccess(reply)) return out;
    std::string_view rest = reply.substr(kSuccess.size());
    // A bare success reply means the player has no score in the period: the result is known with
    // rank 0, unlike a failed reply, which leaves known false.
    if (rest.empty()) {
        out.known = true;
        return out;
    }
    const auto hash = rest.find('#');
    // The rank must have one to nine digits, so the sum built below cannot overflow. For "7#1200"
    // the separator is at 1, the rank is 7 and the score is "1200".
    if (hash == std::string_view::npos || hash == 0 || hash > 9) return out;
    long long rank = 0;
    for (char c : rest.substr(0, hash)) {
        if (c < '0' || c > '9') return out;
        rank = rank * 10 + (c - '0');
    }
    std::string_view score = rest.substr(hash + 1);
    // The score stays text and is only checked for digits. A rank of 0 is refused because 0
    // already stands for no score. The result is filled in only after this last check, so a
    // refused reply never returns half of its values.
    if (rank < 1 || score.empty() || score.size() > 19 ||
        score.find_first_not_of("0123456789") != std::string_view::npos)
        return out;
    out.known = true;
    out.rank = rank;
    out.score = std::string(score);
    return out;
}

std::vector<ScoreEntry> ScoreProtocol::ParseTable(std::string_view reply, std::size_t rows) {
    std::vector<ScoreEntry> out;
    if (!IsSuccess(reply)) return out;
    std::string_view rest = reply.substr(kSuccess.size());
    // "true01" alone has no entries; after it every line feed starts one more.
    if (rest.empty()) return out;
    std::size_t start = 0;
    // A malformed line still takes a place in the result, so later entries keep their position and
    // with it their rank. "Ann#50\nBob" gives one good entry and one malformed, and a trailing
    // line feed adds an empty malformed one.
    while (out.size() < rows) {
        std::size_t end = rest.find('\n', start);
        std::string_view line = rest.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ScoreEntry e;
        std::size_t hash = line.find('#');
        if (hash != std::string_view::npos && line.find('#', hash + 1) == std::string_view::npos) {
            e.wellFormed = true;
            e.name = TextUnits::Valid(line.substr(0, hash));
            e.score = TextUnits::Valid(line.substr(hash + 1));
        }
        out.push_back(std::move(e));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}
