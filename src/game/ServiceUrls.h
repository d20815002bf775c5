// Where the game's web services live: the settings' addresses, or one base given by --server.
#pragma once

#include <string>

// The one place game code asks for a service address. `--server BASE` sends the score,
// ad and catalogue requests to BASE; without it each address comes from the settings.
class ServiceUrls {
public:
    // Points every service at `base` (scheme, host and port, no trailing slash needed).
    // An empty base goes back to the settings' addresses.
    static void SetServerBase(const std::string& base);

    static const std::string& ScoreServer();     // base of the two score endpoints
    static const std::string& ShowUserStats();   // ScoreServer() + "/score/showuserstats.php"
    static const std::string& AddUserStats();    // ScoreServer() + "/score/adduserstats.php"
    static std::string Rank();                   // ScoreServer() + "/score/rank.php"
    static const std::string& AdServer();        // base of "/ad/show.php"
    static std::string AdShow();                 // AdServer() + "/ad/show.php"
    static const std::string& MoreGameUrl();     // the catalogue
    static const std::string& MoreGameMd5Url();  // the catalogue's digest file

    // Whether the text is an http(s) base a server can be reached at, for --server.
    static bool IsServerBase(const std::string& base);

private:
    struct Addresses;
    static Addresses& Current();
};
