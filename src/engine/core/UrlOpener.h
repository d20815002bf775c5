// Opening a web address in the system browser or the app that handles it.
#pragma once

#include <memory>
#include <string>

namespace eng {

// A back end hands addresses to the platform. The engine starts with the recording null
// twin, so tests and headless runs never launch a browser; a windowed run installs the
// platform's opener.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Returns at once; whether anything could open the address is not reported.
    virtual void OpenAddress(const std::string& address) = 0;

    // Writes "open url: <address>" to the log, then hands the address to the installed
    // back end. An empty address is logged and not handed on.
    static void Open(const std::string& address);
    // Replaces the back end; nothing installs the null twin again.
    static void Install(std::unique_ptr<UrlOpener> opener);
    static UrlOpener& Current();
};

}  // namespace eng
