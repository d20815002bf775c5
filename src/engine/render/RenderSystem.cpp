// The frame's drawing: cull, sort, batch, light, overlay, present; and frame capture.
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>

#include "engine/core/BuildPacing.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/Lighting2D.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"

namespace eng {
namespace {
// Draws the scene camera by camera: visible renderers are culled, sorted and split into a lit and
// an unlit list, with the light map multiplied in between; overlays and black bars follow. The
// update pass steps the particle effects, and the render pass draws unless the device shows
// nothing or a level build holds the frame back. The lists are members that are cleared and
// refilled for each pass, so a list must be submitted before its next use. Reading a frame back
// may itself draw one.
RenderSystem* g_active = nullptr;
}

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device) : device_(std::move(device)) {
    if (!device_) device_ = std::make_unique<NullRenderDevice>();
    previous_ = g_active;
    g_active = this;
    Log::Write("render device: " + device_->Name());
}

RenderSystem::~RenderSystem() {
    // Nested systems must end in reverse order of creation, since previous_ is a plain pointer
    // that becomes the active one again here.
    if (g_active == this) g_active = previous_;
}

RenderSystem* RenderSystem::active() { return g_active; }

void RenderSystem::AddOverlay(RenderOverlay* overlay, int order) {
    // Removing first means that adding an overlay twice moves it instead of drawing it twice. The
    // insertion point lies behind equal orders: a new 0 among 0, 0, 5 lands at index 2, so equals
    // draw in order of registration.
    RemoveOverlay(overlay);
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const auto& e) { return o < e.first; });
    overlays_.insert(at, {order, overlay});
}

void RenderSystem::RemoveOverlay(RenderOverlay* overlay) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [&](const auto& e) { return e.second == overlay; }),
                    overlays_.end());
}

void RenderSystem::OnUpdate(Engine&, float dt) {
    // By index: an effect may not add effects, but stay safe against a registry change.
    const auto& all = ParticleSystem::All();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->isActiveAndEnabled()) all[i]->Simulate(dt);
}

void RenderSystem::OnRender(Engine& engine) {
    if (!device_->drawsFrames()) return;
    if (!PresentDue()) return;
    RenderFrame(engine);
}

bool RenderSystem::PresentDue() {
    const double refresh = device_->refreshSeconds();
    if (refresh <= 0) return true;  // offscreen: every frame, as before
    const bool building = BuildPacing::building();
    // The device is told only when the building state changes, not on each frame.
    if (building != building_) {
        // Presents must not wait for the display while frames run back to back.
        device_->SetWaitForRefresh(!building);
        building_ = building;
    }
    // The first frame is drawn at once, as lastPresent_ holds no real time yet. With a refresh of
    // 1/60 s, a build frame 5 ms after the last present is skipped and counted, and one 17 ms
    // after it is drawn.
    if (!building || framesDrawn_ == 0) return true;
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - lastPresent_).count() < refresh) {
        ++framesPaced_;
        return false;
    }
    return true;
}

void RenderSystem::Submit(const DrawList& list) {
    if (list.empty()) return;
    device_->Draw(list);
    // Sums over all passes and cameras; RenderFrame resets the totals at its start.
    stats_.drawCalls += static_cast<int>(list.batches().size());
    stats_.vertices += static_cast<int>(list.vertices().size());
}

void RenderSystem::RenderFrame(Engine& engine) {
    const auto start = std::chrono::steady_clock::now();
    stats_ = {};
    cameras_.clear();
    for (const Camera* c : Camera::all())
        if (c->isActiveAndEnabled()) cameras_.push_back(c);
    // Stable, so cameras of equal depth keep their registry order. The lowest depth comes first
    // and alone sets the background; later cameras draw over it without clearing.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    device_->BeginFrame(cameras_.empty() ? Color::Black() : cameras_.front()->backgroundColor);
    // Must follow BeginFrame, which picks up a new window size, and come before the sizes are used
    // below.
    if (device_->width() != engine.windowWidth() || device_->height() != engine.windowHeight())
        engine.SetWindowSize(device_->width(), device_->height());
    // Everything is drawn into the game's area as if it were the whole screen.
    const GameArea& area = engine.screenArea();
    const int w = area.width, h = area.height;
    // The area's y counts up from the window's bottom, the viewport's down from its top: window
    // height 900, area y 100 and height 720 give 900 - 100 - 720 = 80.
    if (area.letterboxed()) device_->SetViewport(area.x, engine.windowHeight() - area.y - h, w, h);

    for (const Camera* c : cameras_) DrawCamera(*c, w, h);

    if (!overlays_.empty()) {
        unlit_.Clear();
        // The view flips y: screen y 0 lands on frame row h, and y h on row 0.
        RenderContext ctx{&unlit_, Affine2D{1, 0, 0, -1, 0, static_cast<float>(h)}, device_->textRasterizer(), {}};
        for (auto& [order, overlay] : overlays_) overlay->DrawOverlay(ctx, w, h);
        Submit(unlit_);
    }
    if (area.letterboxed()) DrawBars(engine);
    const auto presentStart = std::chrono::steady_clock::now();
    stats_.prepareSeconds = std::chrono::duration<double>(presentStart - start).count();
    device_->EndFrame();
    lastPresent_ = std::chrono::steady_clock::now();
    stats_.presentSeconds = std::chrono::duration<double>(lastPresent_ - presentStart).count();
    ++framesDrawn_;
}

void RenderSystem::DrawBars(const Engine& engine) {
    const GameArea& a = engine.screenArea();
    const float W = static_cast<float>(engine.windowWidth()), H = static_cast<float>(engine.windowHeight());
    // Both edges in rows from the top: window height 900, area y 100 and height 720 give top 80
    // and bottom 800, so the bars fill rows 0 to 80 and 800 to 900.
    const float top = H - static_cast<float>(a.y + a.height), bottom = H - static_cast<float>(a.y);
    // The bars lie outside the game's area, so the viewport must span the window again before they
    // are submitted.
    device_->SetViewport(0, 0, engine.windowWidth(), engine.windowHeight());
    unlit_.Clear();
    const Vec2 above[4] = {{0, top}, {W, top}, {W, 0}, {0, 0}};
    const Vec2 below[4] = {{0, H}, {W, H}, {W, bottom}, {0, bottom}};
    unlit_.AddQuad(nullptr, BlendMode::Alpha, above, {0, 0}, {1, 1}, Color::Black());
    unlit_.AddQuad(nullptr, BlendMode::Alpha, below, {0, 0}, {1, 1}, Color::Black());
    Submit(unlit_);
}

void RenderSystem::DrawCamera(const Camera& camera, int w, int h) {
    RenderContext ctx{nullptr, camera.WorldToFrame(w, h), device_->textRasterizer(), {}};
    Vec2 viewMin, viewMax;
    camera.ViewBounds(w, h, viewMin, viewMax);
    ctx.visible.Encapsulate(viewMin);
    ctx.visible.Encapsulate(viewMax);

    const Lighting2D* lighting = Lighting2D::Current();
    // Layers below this index are lit. Without a Lighting2D, or with a layer name that is not
    // found, it stays at kCount and everything goes into the lit list.
    int unlitFrom = SortingLayers::kCount;
    if (lighting) {
        int i = SortingLayers::IndexOf(lighting->unlitFromLayer);
        unlitFrom = i >= 0 ? i : SortingLayers::kCount;
    }

    items_.clear();
    Bounds2D bounds;
    for (const Renderer* r : Renderer::All()) {
        if (!r->isVisible()) continue;
        // The bounds are read only when WorldBounds returns true; without bounds a renderer counts
        // as culled. One that just touches the view's edge is kept, and invisible ones enter
        // neither count.
        if (!r->WorldBounds(ctx, bounds) || bounds.max.x < viewMin.x || bounds.min.x > viewMax.x ||
            bounds.max.y < viewMin.y || bounds.min.y > viewMax.y) {
            ++stats_.renderersCulled;
            continue;
        }
        items_.push_back({r, r->sortingLayerIndex(), r->sortingOrder, r->transform().position().z, r->sequence()});
    }
    // With equal layer and order, z 5 draws before z 2, so the nearer one covers it. The sequence
    // settles the remaining ties; the registry's order cannot, as detaching a renderer moves the
    // last one into its place.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.sequence < b.sequence;
    });
    stats_.renderersDrawn += static_cast<int>(items_.size());

    lit_.Clear();
    unlit_.Clear();
    for (const Item& it : items_) {
        ctx.list = it.layer < unlitFrom ? &lit_ : &unlit_;
        it.renderer->Draw(ctx);
    }
    // The light map multiplies whatever is already drawn, so the lit list must reach the device
    // before it and the unlit list after it.
    Submit(lit_);
    if (lighting) DrawLightMap(camera, w, h);
    Submit(unlit_);
}

void RenderSystem::DrawLightMap(const Camera& camera, int w, int h) {
    const Lighting2D* lighting = Lighting2D::Current();
    lights_.clear();
    const float now = Time::time();
    for (const Light2D* l : Light2D::All())
        if (l->isActiveAndEnabled()) lights_.push_back(l->SampleAt(now));

    const int texel = kLightTexelPixels;
    const Affine2D toWorld = camera.FrameToWorld(w, h);
    // World position of the frame's top-left corner, then the world steps for one texel across and
    // one down; the steps are vectors, so the camera's position does not enter them.
    LightMap::Frame frame{toWorld.Apply({0, 0}), toWorld.ApplyVector({static_cast<float>(texel), 0}),
                          toWorld.ApplyVector({0, static_cast<float>(texel)})};
    // Rounded up so that a partial texel still covers the edge: 1283 pixels give 161 texels of 8,
    // where 160 would leave 3 pixels without light.
    lightMap_.Build((w + texel - 1) / texel, (h + texel - 1) / texel, frame, lights_, lighting->darkness,
                    lighting->ambientColor);
    device_->MultiplyLightMap(lightMap_, texel);
    stats_.lightMap = true;
    stats_.lights = static_cast<int>(lights_.size());
}

bool RenderSystem::ReadFrame(FramePixels& out, std::string& error) {
    if (!device_->drawsFrames()) return device_->ReadFrame(out, error);
    if (framesDrawn_ == 0 || !device_->frameReadable()) {
        // A window's frames go straight to the display: the same scene is drawn again,
        // this time through a copy that stays readable.
        Engine* e = Engine::current();
        if (!e) {
            error = "no engine is running";
            return false;
        }
        // Has to precede RenderFrame, since it applies to the next frame begun. This extra frame
        // skips the pacing check, and it counts in framesDrawn and replaces the statistics.
        device_->KeepNextFrame();
        RenderFrame(*e);
    }
    return device_->ReadFrame(out, error);
}

bool RenderSystem::SaveScreenshot(const std::string& path, std::string& error) {
    FramePixels frame;
    std::vector<std::uint8_t> png;
    // Reading and encoding come before the file is opened, so a failure there leaves an existing
    // file untouched.
    if (!ReadFrame(frame, error) || !device_->EncodePng(frame, png, error)) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write screenshot " + path;
        return false;
    }
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    // Closing flushes the buffer, so a write that fails late, such as on a full disk, shows only
    // now.
    if (!out) {
        error = "cannot write screenshot " + path;
        return false;
    }
    Log::Write("screenshot " + path + " (" + std::to_string(frame.width) + " x " + std::to_string(frame.height) + ")");
    return true;
}

}  // namespace eng
