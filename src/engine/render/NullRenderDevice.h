// The device of headless runs: keeps the size, draws nothing, reads nothing.
#pragma once

#include "engine/render/RenderDevice.h"

namespace eng {

// Fulfils the RenderDevice interface without drawing: the frame calls have empty bodies, the size
// stays as constructed, and the read-back calls fail with a reason in `error`. drawsFrames() tells
// callers beforehand that no picture will come.
class NullRenderDevice : public RenderDevice {
public:
    NullRenderDevice(int width = 1280, int height = 720) : width_(width), height_(height) {}

    std::string Name() const override { return "null"; }
    bool drawsFrames() const override { return false; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void BeginFrame(Color) override {}
    void Draw(const DrawList&) override {}
    void MultiplyLightMap(const LightMap&, int) override {}
    void EndFrame() override {}
    bool ReadFrame(FramePixels& out, std::string& error) override;
    bool EncodePng(const FramePixels& frame, std::vector<std::uint8_t>& png, std::string& error) override;
    // There is no rasterizer here, so callers must test for null.
    TextRasterizer* textRasterizer() override { return nullptr; }

private:
    int width_, height_;
};

}  // namespace eng
