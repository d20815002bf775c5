// Picture decoding with SDL2_image: PNG and JPEG bytes to RGBA pixels.
#pragma once

#include "engine/net/PictureDecoder.h"

namespace eng {

class SdlPictureDecoder : public PictureDecoder {
public:
    std::optional<art::Image> Decode(const std::string& bytes, std::string& error) const override;
};

}  // namespace eng
