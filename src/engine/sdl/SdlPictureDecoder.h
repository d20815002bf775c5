// Picture decoding with SDL2_image: PNG and JPEG only, chosen by signature, within the size limit.
#pragma once

#include "engine/net/PictureDecoder.h"

namespace eng {

// Bytes of any other format are refused, as is a picture whose header or decoded result
// is zero pixels wide or high or larger than 4096 x 4096 pixels; `error` then says why.
class SdlPictureDecoder : public PictureDecoder {
public:
    std::optional<art::Image> Decode(const std::string& bytes, std::string& error) const override;
};

}  // namespace eng
