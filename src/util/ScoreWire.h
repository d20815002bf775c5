// The score server's wire, written once for the game, the server and their tests: the
// paths, the boards' period names, an upload's digest and its address. Games and servers
// already out there speak exactly these bytes.
#pragma once

#include <string>
#include <string_view>

namespace g::utils::score_wire {

inline constexpr char kUploadPath[] = "/score/adduserstats.php";
inline constexpr char kTablePath[] = "/score/showuserstats.php";
inline constexpr char kRankPath[] = "/score/rank.php";

// The boards' periods as a request names them.
inline constexpr char kToday[] = "today";
inline constexpr char kLast30Days[] = "last30days";
inline constexpr char kAllTime[] = "alltime";
// The older name of 30 days, which the server still takes.
inline constexpr char kMonth[] = "month";
// In the order of the game's period buttons and the web board's tabs.
inline constexpr const char* kPeriods[] = {kToday, kLast30Days, kAllTime};

// What one upload carries, each field as the text it is sent as (the score in decimal).
struct Upload {
    std::string_view game, name, score, version, device;
};

// The MD5 of the raw name, the score, the post salt, the version and the device.
std::string UploadDigest(const Upload& u);

// How a query value is escaped; the game's rule is eng::Url::Escape.
using Escape = std::string (*)(std::string_view);
// The query after kUploadPath and "?": "game=G&name=N&score=S&ver=V&device=D&hash=H", the
// name alone escaped. A test may pass a `hash` other than the digest.
std::string UploadQuery(const Upload& u, Escape escape, std::string_view hash);
// The same, carrying the upload's own digest.
std::string UploadQuery(const Upload& u, Escape escape);

}  // namespace g::utils::score_wire
