// Sharing the best score with the game's title: the texts and the three services' links.
#pragma once

#include <string>

class ShareScore {
public:
    // A second tap on a share button this soon opens nothing: one double tap, one page.
    static constexpr float kRepeatBlock = 0.5f;  // seconds, real time

    // The share description with the best score and `title` filled in.
    std::string GetDesc(const std::string& title) const;
    void ShareFacebook() const;
    void ShareTwitter() const;
    void ShareVk() const;

private:
    enum Service { kFacebook, kTwitter, kVk, kServices };
    // True, and its clock restarted, when the service opened nothing within kRepeatBlock.
    bool Ready(Service s) const;
    mutable float last_[kServices] = {-1e9f, -1e9f, -1e9f};
};
