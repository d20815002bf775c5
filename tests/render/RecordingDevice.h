// A render device for tests: remembers every batch and light map it is given.
#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace testing_support {

class RecordingDevice : public eng::RenderDevice {
public:
    struct Call {
        std::string texture;  // the texture's name, or "" for none
        eng::BlendMode blend;
        std::vector<eng::RenderVertex> vertices;
        int indexCount;
    };

    RecordingDevice(int w = 1280, int h = 720, eng::TextRasterizer* text = nullptr) : w_(w), h_(h), text_(text) {}

    std::string Name() const override { return "recording"; }
    bool drawsFrames() const override { return true; }
    int width() const override { return w_; }
    int height() const override { return h_; }
    void BeginFrame(eng::Color bg) override {
        calls.clear();
        lightMaps = 0;
        background = bg;
        drawsBeforeLight = -1;
    }
    void Draw(const eng::DrawList& list) override {
        for (const auto& b : list.batches()) {
            Call c{b.texture ? b.texture->name() : "", b.blend, {}, b.indexCount};
            c.vertices.assign(list.vertices().begin() + b.firstVertex,
                              list.vertices().begin() + b.firstVertex + b.vertexCount);
            calls.push_back(std::move(c));
        }
    }
    void MultiplyLightMap(const eng::LightMap& map, int texelPixels) override {
        ++lightMaps;
        drawsBeforeLight = static_cast<int>(calls.size());
        lastMap = map;
        lastTexel = texelPixels;
    }
    void EndFrame() override {
        ++frames;
        readable_ = !straightToDisplay || keepNext_;
        keepNext_ = false;
    }
    void KeepNextFrame() override {
        keepNext_ = true;
        ++keepRequests;
    }
    bool frameReadable() const override { return readable_; }
    bool ReadFrame(eng::FramePixels& out, std::string&) override {
        out.width = w_;
        out.height = h_;
        out.rgb.assign(static_cast<size_t>(w_) * h_ * 3, 7);
        return true;
    }
    bool EncodePng(const eng::FramePixels& f, std::vector<std::uint8_t>& png, std::string&) override {
        png.assign({0x89, 'P', 'N', 'G'});
        return true;
    }
    eng::TextRasterizer* textRasterizer() override { return text_; }
    double refreshSeconds() const override { return refresh; }
    void SetWaitForRefresh(bool on) override { waits.push_back(on); }

    void Resize(int w, int h) { w_ = w; h_ = h; }

    std::vector<Call> calls;
    int lightMaps = 0;
    int drawsBeforeLight = -1;
    eng::LightMap lastMap;
    int lastTexel = 0;
    int frames = 0;
    eng::Color background;
    // Seconds between refreshes; 0 acts as an offscreen device without a display.
    double refresh = 0;
    // Every SetWaitForRefresh call, in order.
    std::vector<bool> waits;
    // Acts as a window that shows frames straight on the display: only a frame asked
    // for by KeepNextFrame can be read back.
    bool straightToDisplay = false;
    int keepRequests = 0;

private:
    bool keepNext_ = false;
    bool readable_ = false;
    int w_, h_;
    eng::TextRasterizer* text_;
};

}  // namespace testing_support
