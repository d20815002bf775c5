// The URL opener of a windowed run: SDL hands the address to the desktop or to Android.
#pragma once

#include "engine/core/UrlOpener.h"

namespace eng {

class SdlUrlOpener : public UrlOpener {
public:
    void OpenAddress(const std::string& address) override;
};

}  // namespace eng
