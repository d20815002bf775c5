// Draws the scene each frame through a render device, and reads frames back for captures.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/DrawList.h"
#include "engine/render/LightMap.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderOverlay.h"

namespace eng {

class Camera;
class Renderer;

// One frame, per camera by depth: the renderers it sees, sorted (layer, order, farther
// first, first joined); the lit layers; the light map when the scene has a Lighting2D;
// the unlit layers; then the overlays. The particle effects step in the update pass.
// With the null device nothing is built at all: headless runs pay for simulation only.
class RenderSystem : public System {
public:
    // Takes the device; none means the null device.
    explicit RenderSystem(std::unique_ptr<RenderDevice> device = nullptr);
    ~RenderSystem() override;
    const char* Name() const override { return "Render"; }

    void OnUpdate(Engine& engine, float dt) override;
    void OnRender(Engine& engine) override;

    RenderDevice& device() { return *device_; }
    // The system of the running engine, or nothing when the engine has none.
    static RenderSystem* active();

    // Overlays draw in ascending `order`, after the world. The overlay must outlive its
    // registration or be removed first.
    void AddOverlay(RenderOverlay* overlay, int order = 0);
    void RemoveOverlay(RenderOverlay* overlay);

    // The frame as last drawn (drawing one first when none has been drawn yet).
    bool ReadFrame(FramePixels& out, std::string& error);
    bool EncodePng(const FramePixels& frame, std::vector<std::uint8_t>& png, std::string& error) {
        return device_->EncodePng(frame, png, error);
    }
    // The `screenshot FILE` command: the last frame as a 24-bit RGB PNG file.
    bool SaveScreenshot(const std::string& path, std::string& error);

    struct FrameStats {
        int drawCalls = 0;       // device batches, all passes
        int vertices = 0;
        int renderersDrawn = 0;  // after culling
        int renderersCulled = 0;
        int lights = 0;          // lights in the light map; 0 when the scene is unlit
        bool lightMap = false;
        double presentSeconds = 0;  // wall time the device took to show the frame
        double prepareSeconds = 0;  // wall time from the frame's start to its present
    };
    const FrameStats& lastFrame() const { return stats_; }
    // Frames drawn since start; stays 0 on the null device.
    long framesDrawn() const { return framesDrawn_; }
    // Frames not drawn because a level was being built and the display had been given a
    // frame less than one refresh ago.
    long framesPaced() const { return framesPaced_; }

    // The lit pass of the last drawn camera, for tests that inspect batching.
    const DrawList& litList() const { return lit_; }
    const DrawList& unlitList() const { return unlit_; }

    // Light-map texel size in pixels. Light changes slowly across the screen and every
    // renderer, the software one included, filters the upscale, so 8 pixels cost a
    // sixty-fourth of a full-size map and show no steps.
    static constexpr int kLightTexelPixels = 8;

private:
    struct Item {
        const Renderer* renderer;
        int layer;
        int order;
        float z;
        std::uint64_t sequence;
    };
    void RenderFrame(Engine& engine);
    // False while a level is built and the last present is less than a refresh old.
    bool PresentDue();
    // Black above and below the game's area on a window narrower than it.
    void DrawBars(const Engine& engine);
    void DrawCamera(const Camera& camera, int width, int height);
    void DrawLightMap(const Camera& camera, int width, int height);
    void Submit(const DrawList& list);

    std::unique_ptr<RenderDevice> device_;
    DrawList lit_, unlit_;
    std::vector<Item> items_;
    std::vector<const Camera*> cameras_;
    std::vector<LightSample> lights_;
    LightMap lightMap_;
    std::vector<std::pair<int, RenderOverlay*>> overlays_;
    FrameStats stats_;
    long framesDrawn_ = 0;
    long framesPaced_ = 0;
    bool building_ = false;
    std::chrono::steady_clock::time_point lastPresent_{};
    RenderSystem* previous_ = nullptr;
};

}  // namespace eng
