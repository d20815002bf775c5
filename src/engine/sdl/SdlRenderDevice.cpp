// SDL_Renderer drawing: geometry batches, multiply-blended light map, frame read-back.
#include "engine/sdl/SdlRenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/sdl/FontConfigLookup.h"
#include "engine/sdl/SdlTextRasterizer.h"

namespace eng {
namespace {

static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex), "RenderVertex must match SDL_Vertex");
static_assert(offsetof(RenderVertex, r) == offsetof(SDL_Vertex, color), "colour after position");
static_assert(offsetof(RenderVertex, u) == offsetof(SDL_Vertex, tex_coord), "texture coordinates last");

SDL_BlendMode ToSdl(BlendMode b) {
    switch (b) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
        case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

// An SDL_RWops that appends to a byte vector, for PNG encoding in memory.
struct VectorSink {
    std::vector<std::uint8_t>* bytes;
    Sint64 pos = 0;
};
Sint64 SinkSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<VectorSink*>(rw->hidden.unknown.data1)->bytes->size()); }
Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* s = static_cast<VectorSink*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? s->pos : static_cast<Sint64>(s->bytes->size());
    if (base + offset < 0) return -1;
    s->pos = base + offset;
    return s->pos;
}
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t SinkWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t num) {
    auto* s = static_cast<VectorSink*>(rw->hidden.unknown.data1);
    size_t n = size * num;
    if (s->bytes->size() < static_cast<size_t>(s->pos) + n) s->bytes->resize(static_cast<size_t>(s->pos) + n);
    std::memcpy(s->bytes->data() + s->pos, ptr, n);
    s->pos += static_cast<Sint64>(n);
    return num;
}
int SinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

std::unique_ptr<RenderDevice> SdlRenderDevice::Create(const RenderDeviceOptions& o) {
    if (o.mode == RenderDeviceOptions::Mode::Null) return std::make_unique<NullRenderDevice>(o.width, o.height);
    FontConfigLookup::Install();
    std::unique_ptr<SdlRenderDevice> d(new SdlRenderDevice());
    auto ready = [](std::unique_ptr<SdlRenderDevice> dev) -> std::unique_ptr<RenderDevice> {
        SdlRenderDevice* raw = dev.get();
        Texture::SetReleaseHook([raw](std::uint64_t id) { raw->Release(id); });
        return dev;
    };
    if (o.mode == RenderDeviceOptions::Mode::Window) {
        if (d->OpenWindow(o)) return ready(std::move(d));
        Log::Warning("no window (" + std::string(SDL_GetError()) + "); drawing offscreen instead");
        d.reset(new SdlRenderDevice());
    }
    if (d->OpenOffscreen(o)) return ready(std::move(d));
    Log::Error("no renderer at all (" + std::string(SDL_GetError()) + "); drawing nothing");
    return std::make_unique<NullRenderDevice>(o.width, o.height);
}

namespace {
bool g_videoStarted = false;  // by StartVideo, not yet taken over by a window
}  // namespace

void SdlRenderDevice::StartVideo() {
    if (!g_videoStarted) g_videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void SdlRenderDevice::SetIcon(const art::Image& icon) {
    if (icon.empty()) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.bytes()), icon.width(),
                                                        icon.height(), 32, icon.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(window_, s);  // SDL keeps its own copy
    SDL_FreeSurface(s);
}

std::string SdlRenderDevice::WindowProblem() {
    StartVideo();
    if (!g_videoStarted) return "no video (" + std::string(SDL_GetError()) + ")";
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name == "offscreen" || name == "dummy") return "no display (SDL's video driver is " + name + ")";
    return {};
}

bool SdlRenderDevice::OpenWindow(const RenderDeviceOptions& o) {
    if (g_videoStarted) g_videoStarted = false;
    else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    videoInit_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window_) return false;
    SetIcon(o.icon);
    Uint32 vsync = o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!o.softwareOnly)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE | vsync);
    if (!renderer_) return false;
    vsyncWanted_ = vsyncOn_ = o.vsync;
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) refreshSeconds_ = 1.0 / mode.refresh_rate;
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer_, &info);
    name_ = info.name;
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (SDL_GetRendererOutputSize(renderer_, &width_, &height_) != 0) return false;
    return MakeFrameTarget();
}

bool SdlRenderDevice::OpenOffscreen(const RenderDeviceOptions& o) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) return false;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) return false;
    name_ = "software (offscreen)";
    software_ = true;
    width_ = o.width;
    height_ = o.height;
    return true;
}

bool SdlRenderDevice::MakeFrameTarget() {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
    haveFrame_ = false;
    return frame_ != nullptr;
}

void SdlRenderDevice::FreeFrameTarget() {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
}

SdlRenderDevice::~SdlRenderDevice() {
    Texture::SetReleaseHook(nullptr);
    for (auto& [id, up] : textures_) SDL_DestroyTexture(up.texture);
    textures_.clear();
    if (light_) SDL_DestroyTexture(light_);
    if (frame_) SDL_DestroyTexture(frame_);
    text_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TextRasterizer* SdlRenderDevice::textRasterizer() {
    if (!text_) text_ = std::make_unique<SdlTextRasterizer>();
    return text_->ready() ? text_.get() : nullptr;
}

void SdlRenderDevice::Release(std::uint64_t id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
}

SDL_Texture* SdlRenderDevice::TextureFor(const Texture& t) {
    Uploaded& up = textures_[t.id()];
    if (up.texture && up.version == t.version()) return up.texture;
    // The software renderer gets one more column and row, see DrawSoftware.
    const int pad = software_ ? 1 : 0;
    const int tw = t.width() + pad, th = t.height() + pad;
    if (up.texture) {  // changed pixels: keep the texture unless the size changed too
        int w = 0, h = 0;
        SDL_QueryTexture(up.texture, nullptr, nullptr, &w, &h);
        if (w != tw || h != th) {
            SDL_DestroyTexture(up.texture);
            up.texture = nullptr;
        }
    }
    if (!up.texture) {
        up.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tw, th);
        if (!up.texture) {
            Log::Error("cannot make texture " + t.name() + ": " + SDL_GetError());
            textures_.erase(t.id());
            return nullptr;
        }
        SDL_SetTextureScaleMode(up.texture, t.filter() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    if (pad) {
        padded_ = t.image().Crop(0, 0, tw, th);
        for (int y = 0; y < th; ++y) padded_.Set(tw - 1, y, padded_.At(tw - 2, y));
        for (int x = 0; x < tw; ++x) padded_.Set(x, th - 1, padded_.At(x, th - 2));
        SDL_UpdateTexture(up.texture, nullptr, padded_.bytes(), tw * 4);
    } else {
        SDL_UpdateTexture(up.texture, nullptr, t.image().bytes(), t.width() * 4);
    }
    up.version = t.version();
    return up.texture;
}

void SdlRenderDevice::SetWaitForRefresh(bool on) {
    on = on && vsyncWanted_;
    if (!window_ || on == vsyncOn_) return;
    if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0) vsyncOn_ = on;
}

void SdlRenderDevice::BeginFrame(Color bg) {
    if (window_) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0 && (w != width_ || h != height_)) {
            width_ = w;
            height_ = h;
            FreeFrameTarget();
        }
        // Straight onto the display unless the frame is to be read back: the copy through
        // a texture costs the rasteriser a full-screen pass every frame.
        keeping_ = keepNext_ && (frame_ || MakeFrameTarget());
        keepNext_ = false;
        haveFrame_ = false;
        SDL_SetRenderTarget(renderer_, keeping_ ? frame_ : nullptr);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, DrawList::ToByte(bg.r), DrawList::ToByte(bg.g), DrawList::ToByte(bg.b), 255);
    SDL_RenderClear(renderer_);
    SDL_RenderSetViewport(renderer_, nullptr);
}

void SdlRenderDevice::SetViewport(int x, int y, int width, int height) {
    SDL_Rect r{x, y, width, height};
    SDL_RenderSetViewport(renderer_, &r);
}

namespace {
void ReportGeometryError() {
    static bool reported = false;
    if (!reported) Log::Error(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
    reported = true;
}
}  // namespace

void SdlRenderDevice::Draw(const DrawList& list) {
    const auto* verts = reinterpret_cast<const SDL_Vertex*>(list.vertices().data());
    const int* idx = list.indices().data();
    for (const DrawBatch& b : list.batches()) {
        SDL_Texture* tex = b.texture ? TextureFor(*b.texture) : nullptr;
        if (b.texture && !tex) continue;
        if (tex) SDL_SetTextureBlendMode(tex, ToSdl(b.blend));
        else SDL_SetRenderDrawBlendMode(renderer_, ToSdl(b.blend));
        if (software_) {
            DrawSoftware(list, b, tex);
            continue;
        }
        if (SDL_RenderGeometry(renderer_, tex, verts + b.firstVertex, b.vertexCount, idx + b.firstIndex, b.indexCount) != 0)
            ReportGeometryError();
    }
}

// SDL 2.26's software geometry (measured here) maps each triangle's span of texture
// coordinates, [min, max] in texels, onto [min, max - 1]: a quad of a whole texture
// shows one texel short and stretched, and the error grows with the quad (a backdrop
// larger than the frame shows a seam along its diagonal). So every triangle gets its own
// three vertices whose span is widened by exactly one texel about its minimum, which the
// renderer then takes back; the extra texel exists because the software renderer's
// textures carry a copy of their last column and row.
namespace {
// True when the texture runs across the triangle: its u changes more along the frame's y
// than along x (a picture turned about a quarter), measured in texels.
bool RunsAcross(const RenderVertex* tri, float texW, float texH) {
    const float e1x = tri[1].x - tri[0].x, e1y = tri[1].y - tri[0].y;
    const float e2x = tri[2].x - tri[0].x, e2y = tri[2].y - tri[0].y;
    const float du1 = (tri[1].u - tri[0].u) * texW, du2 = (tri[2].u - tri[0].u) * texW;
    const float dv1 = (tri[1].v - tri[0].v) * texH, dv2 = (tri[2].v - tri[0].v) * texH;
    // Gradients times the triangle's doubled area, which cancels in the comparison.
    const float uAlongX = du1 * e2y - du2 * e1y, uAlongY = du2 * e1x - du1 * e2x;
    const float vAlongX = dv1 * e2y - dv2 * e1y, vAlongY = dv2 * e1x - dv1 * e2x;
    return std::fabs(uAlongY) + std::fabs(vAlongX) > std::fabs(uAlongX) + std::fabs(vAlongY);
}

// SDL's software geometry redraws two triangles that make an axis-aligned rectangle on
// screen as one rectangle copy from the texture corners at the rectangle's top-left and
// bottom-right, which can flip but not turn: a picture turned a quarter came out
// mirrored. Moving the corner off the shared edge by a thousandth of a pixel spoils the
// match; the shared edge stays put, so no seam opens along the diagonal.
void BreakRectangle(RenderVertex* tri) {
    auto length2 = [&](int a, int b) {
        float dx = tri[a].x - tri[b].x, dy = tri[a].y - tri[b].y;
        return dx * dx + dy * dy;
    };
    const float l0 = length2(1, 2), l1 = length2(0, 2), l2 = length2(0, 1);
    const int corner = l0 >= l1 && l0 >= l2 ? 0 : l1 >= l2 ? 1 : 2;  // opposite the longest edge
    const float midX = (tri[0].x + tri[1].x + tri[2].x) / 3.0f;
    const float step = 0.001f;  // pixels: far below what a pixel centre can tell apart
    tri[corner].x += tri[corner].x > midX ? -step : step;
}
}  // namespace

void SdlRenderDevice::DrawSoftware(const DrawList& list, const DrawBatch& b, SDL_Texture* tex) {
    const RenderVertex* verts = list.vertices().data() + b.firstVertex;
    const int* idx = list.indices().data() + b.firstIndex;
    const int ni = b.indexCount;
    fixedVertices_.resize(static_cast<size_t>(ni));
    for (int i = 0; i < ni; ++i) fixedVertices_[i] = verts[idx[i]];
    if (b.texture) {
        // Coordinates in units of the padded texture, one texel wider and taller.
        const float pw = b.texture->width() + 1.0f, ph = b.texture->height() + 1.0f;
        const float ku = b.texture->width() / pw, kv = b.texture->height() / ph;
        for (int t = 0; t + 2 < ni; t += 3) {
            RenderVertex* tri = &fixedVertices_[t];
            for (int k = 0; k < 3; ++k) {
                tri[k].u *= ku;
                tri[k].v *= kv;
            }
            auto widen = [&](float RenderVertex::*c, float texel) {
                float lo = std::min({tri[0].*c, tri[1].*c, tri[2].*c});
                float hi = std::max({tri[0].*c, tri[1].*c, tri[2].*c});
                if (hi - lo <= 1e-7f) return;
                float k = (hi - lo + texel) / (hi - lo);
                for (int j = 0; j < 3; ++j) tri[j].*c = std::min(1.0f, lo + (tri[j].*c - lo) * k);
            };
            widen(&RenderVertex::u, 1.0f / pw);
            widen(&RenderVertex::v, 1.0f / ph);
            if (RunsAcross(tri, pw, ph)) BreakRectangle(tri);
        }
    }
    if (SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(fixedVertices_.data()), ni, nullptr, 0) != 0)
        ReportGeometryError();
}

void SdlRenderDevice::MultiplyLightMap(const LightMap& map, int texelPixels) {
    if (map.width() <= 0 || map.height() <= 0) return;
    if (!light_ || lightW_ != map.width() || lightH_ != map.height()) {
        if (light_) SDL_DestroyTexture(light_);
        light_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, map.width(), map.height());
        if (!light_) {
            Log::Error(std::string("cannot make the light map texture: ") + SDL_GetError());
            return;
        }
        lightW_ = map.width();
        lightH_ = map.height();
        SDL_SetTextureScaleMode(light_, SDL_ScaleModeLinear);
        // Multiply is the one custom blend every SDL renderer, software included, has.
        SDL_SetTextureBlendMode(light_, SDL_BLENDMODE_MOD);
    }
    SDL_UpdateTexture(light_, nullptr, map.rgba().data(), map.width() * 4);
    SDL_Rect dst{0, 0, map.width() * texelPixels, map.height() * texelPixels};
    SDL_RenderCopy(renderer_, light_, nullptr, &dst);
}

void SdlRenderDevice::EndFrame() {
    if (window_) {
        if (keeping_) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer_);
    }
    haveFrame_ = !window_ || keeping_;
}

bool SdlRenderDevice::ReadFrame(FramePixels& out, std::string& error) {
    if (!haveFrame_) {
        error = window_ ? "the last frame went straight to the display" : "no frame has been drawn yet";
        return false;
    }
    out.width = width_;
    out.height = height_;
    out.rgb.resize(static_cast<size_t>(width_) * height_ * 3);
    if (window_) SDL_SetRenderTarget(renderer_, frame_);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, out.rgb.data(), width_ * 3);
    if (window_) SDL_SetRenderTarget(renderer_, nullptr);
    if (rc != 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool SdlRenderDevice::EncodePng(const FramePixels& frame, std::vector<std::uint8_t>& png, std::string& error) {
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgb.size() != static_cast<size_t>(frame.width) * frame.height * 3) {
        error = "the frame to encode is empty or damaged";
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(frame.rgb.data()), frame.width,
                                                        frame.height, 24, frame.width * 3, SDL_PIXELFORMAT_RGB24);
    if (!s) {
        error = std::string("cannot wrap the frame: ") + SDL_GetError();
        return false;
    }
    png.clear();
    VectorSink sink{&png};
    SDL_RWops* rw = SDL_AllocRW();
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    rw->size = SinkSize;
    rw->seek = SinkSeek;
    rw->read = SinkRead;
    rw->write = SinkWrite;
    rw->close = SinkClose;
    int rc = IMG_SavePNG_RW(s, rw, 1);
    SDL_FreeSurface(s);
    if (rc != 0 || png.empty()) {
        error = std::string("cannot encode PNG: ") + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace eng
