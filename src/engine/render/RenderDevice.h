// The drawing back-end interface: frames of batched triangles, the light map, read-back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/LightMap.h"
#include "engine/render/text/TextRasterizer.h"

namespace eng {

// A finished frame as 24-bit RGB, rows from the top, `width` x 3 bytes per row.
struct FramePixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // "null", "software", or the SDL renderer's name ("opengl", ...), for the log.
    virtual std::string Name() const = 0;
    // False for the null device: the render system then builds nothing at all.
    virtual bool drawsFrames() const = 0;
    // The frame size in pixels; a window may change it between frames.
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Starts a frame cleared to `background`; picks up a new window size first.
    virtual void BeginFrame(Color background) = 0;
    // Where the next draws land, in frame pixels from the top-left corner: their (0, 0)
    // is the rectangle's corner and nothing reaches outside it. BeginFrame resets it to
    // the whole frame.
    virtual void SetViewport(int x, int y, int width, int height) {}
    // Draws the batches in order.
    virtual void Draw(const DrawList& list) = 0;
    // Multiplies what has been drawn so far by the light map, whose texel (i, j) covers
    // the frame pixels [i, i + 1) x [j, j + 1) times `texelPixels`.
    virtual void MultiplyLightMap(const LightMap& map, int texelPixels) = 0;
    // Shows the frame (a window presents it); it stays readable until the next BeginFrame
    // unless the device drew it straight onto the display.
    virtual void EndFrame() = 0;

    // A window device draws straight onto the display, where a frame is gone once
    // presented; this asks it to draw the next frame through a copy it can read back.
    virtual void KeepNextFrame() {}
    // Whether ReadFrame can give the last finished frame.
    virtual bool frameReadable() const { return true; }
    // The last finished frame; false with `error` when there is none.
    virtual bool ReadFrame(FramePixels& out, std::string& error) = 0;
    // PNG bytes of an RGB frame (24-bit, no alpha).
    virtual bool EncodePng(const FramePixels& frame, std::vector<std::uint8_t>& png, std::string& error) = 0;
    // Draws text pictures; nothing on a device without fonts.
    virtual TextRasterizer* textRasterizer() = 0;

    // Seconds between refreshes of the display the frames go to; 0 without a display.
    virtual double refreshSeconds() const { return 0; }
    // Whether presenting waits for the display's refresh, where the options asked for
    // that at all; a device without a display ignores it.
    virtual void SetWaitForRefresh(bool) {}
};

}  // namespace eng
