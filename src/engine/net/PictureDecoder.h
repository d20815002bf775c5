// Turns the bytes of a downloaded picture (PNG, JPEG) into pixels; the back end decodes.
#pragma once

#include <optional>
#include <string>

#include "engine/render/art/Image.h"

namespace eng {

class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    // The picture, or nothing with `error` set when the bytes are not a picture.
    virtual std::optional<art::Image> Decode(const std::string& bytes, std::string& error) const = 0;
};

// The decoder of a build without an image library: refuses every picture.
class NullPictureDecoder : public PictureDecoder {
public:
    std::optional<art::Image> Decode(const std::string&, std::string& error) const override {
        error = "no picture decoder";
        return std::nullopt;
    }
};

}  // namespace eng
