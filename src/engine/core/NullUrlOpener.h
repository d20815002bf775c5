// The URL opener's null twin: keeps the addresses instead of opening them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/UrlOpener.h"

namespace eng {

class NullUrlOpener : public UrlOpener {
public:
    void OpenAddress(const std::string& address) override { opened_.push_back(address); }
    const std::vector<std::string>& opened() const { return opened_; }
    void Clear() { opened_.clear(); }

    // The installed opener when it is the null twin, else nothing.
    static NullUrlOpener* Installed();

private:
    std::vector<std::string> opened_;
};

}  // namespace eng
