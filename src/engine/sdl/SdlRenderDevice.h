// The SDL_Renderer back end: a window (or an offscreen software frame), batched geometry,
// the light map by multiply blending, read-back and PNG encoding through SDL2_image.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderDeviceOptions.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class SdlTextRasterizer;

class SdlRenderDevice : public RenderDevice {
public:
    // The device the options ask for. A window that cannot open falls back to an
    // offscreen software frame, and that to the null device, each with a log line: the
    // game always gets a device.
    static std::unique_ptr<RenderDevice> Create(const RenderDeviceOptions& options);
    // Starts SDL's video ahead of the window. Starting it may fork a helper (the desktop
    // bus's launcher), which must happen before any other thread runs: a fork while a
    // worker holds the allocator's lock leaves the child stuck and the start waiting on it.
    // The next window opened takes the start over.
    static void StartVideo();
    // Why no window a player could see can open (video does not start, or its driver draws
    // nowhere: SDL's offscreen and dummy drivers, which it picks without a display); empty
    // when one can. Starts the video as StartVideo does.
    static std::string WindowProblem();
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    std::string Name() const override { return name_; }
    bool drawsFrames() const override { return true; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void BeginFrame(Color background) override;
    void SetViewport(int x, int y, int width, int height) override;
    void Draw(const DrawList& list) override;
    void MultiplyLightMap(const LightMap& map, int texelPixels) override;
    void EndFrame() override;
    void KeepNextFrame() override { keepNext_ = true; }
    bool frameReadable() const override { return haveFrame_; }
    bool ReadFrame(FramePixels& out, std::string& error) override;
    bool EncodePng(const FramePixels& frame, std::vector<std::uint8_t>& png, std::string& error) override;
    TextRasterizer* textRasterizer() override;
    double refreshSeconds() const override { return window_ ? refreshSeconds_ : 0; }
    void SetWaitForRefresh(bool on) override;

    // The window, for the SDL input back end; nothing offscreen.
    SDL_Window* window() const { return window_; }
    bool software() const { return software_; }

private:
    SdlRenderDevice() = default;
    bool OpenWindow(const RenderDeviceOptions& o);
    void SetIcon(const art::Image& icon);
    bool OpenOffscreen(const RenderDeviceOptions& o);
    bool MakeFrameTarget();
    void FreeFrameTarget();
    SDL_Texture* TextureFor(const Texture& t);
    void Release(std::uint64_t id);
    // The software renderer's geometry needs two corrections, see DrawSoftware.
    void DrawSoftware(const DrawList& list, const DrawBatch& b, SDL_Texture* tex);

    struct Uploaded {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
    };
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;   // offscreen: the frame itself
    SDL_Texture* frame_ = nullptr;     // window: a frame to keep readable after presenting
    SDL_Texture* light_ = nullptr;
    int lightW_ = 0, lightH_ = 0;
    int width_ = 0, height_ = 0;
    bool software_ = false;
    bool vsyncWanted_ = false;
    bool vsyncOn_ = false;
    double refreshSeconds_ = 1.0 / 60.0;
    bool videoInit_ = false;
    bool haveFrame_ = false;  // the last frame can be read back
    bool keepNext_ = false;   // window: draw the next frame into frame_
    bool keeping_ = false;    // window: this frame goes into frame_
    std::string name_;
    std::unordered_map<std::uint64_t, Uploaded> textures_;
    std::vector<RenderVertex> fixedVertices_;  // kept: no per-frame growth
    art::Image padded_;
    std::unique_ptr<SdlTextRasterizer> text_;
};

}  // namespace eng
