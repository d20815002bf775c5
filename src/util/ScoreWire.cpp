// The upload's digest and query.
#include "util/ScoreWire.h"

#include "BuildSalts.h"
#include "util/Md5Hex.h"

namespace g::utils::score_wire {

std::string UploadDigest(const Upload& u) {
    std::string text;
    // The fields are joined in this order with no separator, and the game is not among them.
    // Reordering them or formatting one differently changes the digest.
    text.append(u.name).append(u.score).append(build_salts::kPostSalt).append(u.version).append(u.device);
    return Md5Hex(text);
}

std::string UploadQuery(const Upload& u, Escape escape, std::string_view hash) {
    std::string q = "game=";
    // Score, version and device go in as they stand, so their text must already fit a query.
    q.append(u.game).append("&name=").append(escape(u.name)).append("&score=").append(u.score);
    q.append("&ver=").append(u.version).append("&device=").append(u.device).append("&hash=").append(hash);
    return q;
}

std::string UploadQuery(const Upload& u, Escape escape) { return UploadQuery(u, escape, UploadDigest(u)); }

}  // namespace g::utils::score_wire
