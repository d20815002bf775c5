// Test fixture: the headless engine plus a render system drawing into a recording device.
#pragma once

#include <memory>

#include "RecordingDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestEngine.h"

namespace testing_support {

// A rasterizer without fonts: 10 pixels per character, 20 per line, so sizes are known.
class FakeRasterizer : public eng::TextRasterizer {
public:
    // The widest line sets the width, adding up its runs. Lines of 3 and 5 characters give an
    // image of 50 x 40. Length is counted in bytes, so a character outside ASCII counts more than
    // once.
    std::optional<eng::art::Image> Rasterize(const std::vector<eng::TextLine>& lines, const eng::TextStyle&) override {
        ++calls;
        size_t widest = 0;
        for (const auto& l : lines) {
            size_t n = 0;
            for (const auto& r : l.runs) n += r.text.size();
            widest = std::max(widest, n);
        }
        return eng::art::Image(static_cast<int>(widest) * 10, static_cast<int>(lines.size()) * 20, {255, 255, 255, 255});
    }
    // Lets a test see how often text was really rasterized.
    int calls = 0;
};

class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        // The base class comes first because the render system is added to its engine.
        EngineTest::SetUp();
        auto d = std::make_unique<RecordingDevice>(1280, 720, &text_);
        // Kept before the pointer is moved away: the render system takes ownership, and the tests
        // go on looking at the device through this plain pointer.
        device_ = d.get();
        render_ = engine().AddSystem<eng::RenderSystem>(std::move(d));
    }

    // The size is half the view's height in world units. With 5, the 720 pixel frame shows 10
    // units at 72 pixels each.
    eng::Camera* MakeCamera(float size = 5) {
        eng::GameObject* o = scene().CreateObject("Main Camera");
        o->tag = "MainCamera";
        o->transform().SetLocalPosition({0, 0, -10});
        auto* c = o->AddComponent<eng::Camera>();
        c->orthographicSize = size;
        return c;
    }
    // A one-pixel texture named `name`, so batches can be told apart by name.
    static std::shared_ptr<eng::Texture> Tex(const std::string& name) {
        return eng::Texture::Create(eng::art::Image(4, 4, {255, 255, 255, 255}), name);
    }
    eng::SpriteRenderer* MakeSprite(const std::string& name, std::shared_ptr<eng::Texture> tex, eng::Vec3 at,
                                    const std::string& layer = "Default", int order = 0) {
        eng::GameObject* o = scene().CreateObject(name);
        o->transform().SetLocalPosition(at);
        auto* r = o->AddComponent<eng::SpriteRenderer>();
        // The 4 x 4 texture at 4 pixels per unit makes a sprite one unit square, centred on its
        // object.
        r->sprite = eng::Sprite::Create(std::move(tex), {}, {0.5f, 0.5f}, 4);
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return r;
    }
    // One name per batch, in drawing order; sprites merged into one batch appear once.
    std::vector<std::string> DrawnTextures() const {
        std::vector<std::string> out;
        for (const auto& c : device_->calls) out.push_back(c.texture);
        return out;
    }

    FakeRasterizer text_;
    RecordingDevice* device_ = nullptr;
    eng::RenderSystem* render_ = nullptr;
};

}  // namespace testing_support
