// The null device's answers to read-back requests.
#include "engine/render/NullRenderDevice.h"

namespace eng {

bool NullRenderDevice::ReadFrame(FramePixels&, std::string& error) {
    error = "this run draws no frames (headless without a renderer)";
    return false;
}

bool NullRenderDevice::EncodePng(const FramePixels&, std::vector<std::uint8_t>&, std::string& error) {
    error = "this run has no image encoder (headless without a renderer)";
    return false;
}

}  // namespace eng
