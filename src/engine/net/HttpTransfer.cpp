// A transfer's outcome, and its body decoded as a picture on demand.
#include "engine/net/HttpTransfer.h"

#include "engine/core/Log.h"
#include "engine/net/PictureDecoder.h"
#include "engine/render/Texture.h"

namespace eng {

// Stores the outcome of a transfer, then decodes its body into a texture on the first request and
// keeps that for later calls.
void HttpTransfer::Finish(HttpResult result) {
    done_ = true;
    result_ = std::move(result);
    if (!result_.ok) error_ = result_.error.empty() ? "transfer failed" : result_.error;
    else if (!success()) error_ = "HTTP status " + std::to_string(result_.status);
}

std::shared_ptr<Texture> HttpTransfer::picture() {
    if (pictureTried_ || !success()) return picture_;
    // Set before decoding, so a refused body is neither decoded nor logged again.
    pictureTried_ = true;
    std::string err;
    auto image = decoder_ ? decoder_->Decode(result_.body, err) : std::nullopt;
    if (!image) {
        error_ = err.empty() ? "not a picture" : err;
        Log::Warning("picture from " + url_ + " refused: " + error_);
        return nullptr;
    }
    picture_ = Texture::Create(std::move(*image), url_);
    return picture_;
}

}  // namespace eng
