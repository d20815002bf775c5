// Sharing the best score with the game's title: the texts and the three services' links.
#pragma once

#include <string>

class ShareScore {
public:
    // The share description with the best score and `title` filled in.
    std::string GetDesc(const std::string& title) const;
    void ShareFacebook() const;
    void ShareTwitter() const;
    void ShareVk() const;
};
