// Textures painted on a worker: the same pixels as painted in place, at the declared size.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/art/Painter.h"

namespace {

using eng::art::Image;

// The same size gives the same pixels on each call, so tests can paint again on their own thread
// and compare.
Image Rings(int w, int h) {
    Image img(w, h);
    eng::art::Painter p(img);
    p.RadialGradient({w * 0.3f, h * 0.6f}, w * 0.5f, eng::Color(1, 0.5f, 0.2f, 1), eng::Color(0, 0, 0.4f, 0.2f));
    p.FillCircle({w * 0.7f, h * 0.3f}, h * 0.2f, eng::Color::FromBytes(30, 200, 90));
    return img;
}

TEST(TextureInBackground, GivesThePixelsOfTheRecipeAtItsSizeOnFirstUse) {
    auto t = eng::Texture::CreateInBackground(96, 64, [] { return Rings(96, 64); }, "rings");
    EXPECT_EQ(t->width(), 96);
    EXPECT_EQ(t->height(), 64);
    EXPECT_EQ(t->name(), "rings");
    // This must hold even if the worker has already finished: the texture counts as painted once
    // image() has been called.
    EXPECT_FALSE(t->painted());
    const Image& img = t->image();
    EXPECT_TRUE(t->painted());
    EXPECT_EQ(img.pixels(), Rings(96, 64).pixels());
}

TEST(TextureInBackground, WithoutPaintingAheadThePictureIsPaintedAtFirstUseByTheUser) {
    // Where the recipe runs tells the two apart: on a worker, or on the thread that asks.
    for (bool ahead : {true, false}) {
        SCOPED_TRACE(ahead);
        eng::Texture::SetPaintAhead(ahead);
        // The recipe may run on another thread, so the id it leaves is atomic, and shared so that
        // it lives as long as the recipe.
        auto painter = std::make_shared<std::atomic<std::thread::id>>();
        auto t = eng::Texture::CreateInBackground(
            32, 16,
            [painter] {
                painter->store(std::this_thread::get_id());
                return Rings(32, 16);
            },
            "rings");
        EXPECT_FALSE(t->painted());
        EXPECT_EQ(t->image().pixels(), Rings(32, 16).pixels());
        // Painted ahead, the ids must differ; otherwise they must match.
        EXPECT_EQ(painter->load() == std::this_thread::get_id(), !ahead);
    }
    // The setting is shared by all textures, so later tests get it back switched on.
    eng::Texture::SetPaintAhead(true);
}

TEST(TextureInBackground, APictureOfAnotherSizeIsCutOrPaddedToTheDeclaredOne) {
    auto small = eng::Texture::CreateInBackground(40, 30, [] { return Rings(20, 10); }, "small");
    auto large = eng::Texture::CreateInBackground(10, 10, [] { return Rings(50, 50); }, "large");
    EXPECT_EQ(small->image().width(), 40);
    EXPECT_EQ(small->image().height(), 30);
    // Pixels keep their place from the top left: (5, 5) lies inside the 20 x 10 picture, while
    // (30, 20) lies outside and gets the default pixel.
    EXPECT_EQ(small->image().At(5, 5), Rings(20, 10).At(5, 5));
    EXPECT_EQ(small->image().At(30, 20), eng::art::Rgba8{});
    EXPECT_EQ(large->image().pixels(), Rings(50, 50).Crop(0, 0, 10, 10).pixels());
}

TEST(TextureInBackground, ATextureDroppedWhileItsPictureIsStillBeingPaintedGoesCleanly) {
    std::promise<void> go;
    // A shared future can be copied into the recipe along with it.
    std::shared_future<void> started = go.get_future().share();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::vector<std::uint64_t> released;
    eng::Texture::SetReleaseHook([&](std::uint64_t id) { released.push_back(id); });
    std::uint64_t id = 0;
    {
        auto t = eng::Texture::CreateInBackground(
            32, 32,
            [started, finished] {
                started.wait();
                Image img = Rings(32, 32);
                finished->store(true);
                return img;
            },
            "dropped");
        // The id is kept because the texture is gone after this block.
        id = t->id();
    }
    // The recipe still waits for go here, so dropping the texture must release it without waiting
    // for the worker, or the test would hang.
    EXPECT_EQ(released, std::vector<std::uint64_t>{id});
    go.set_value();  // the worker paints for nobody and drops the picture
    // Waits at most 500 * 10 ms, five seconds.
    for (int i = 0; i < 500 && !finished->load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(finished->load());
    // The hook refers to the local list, so it must be removed before the test returns.
    eng::Texture::SetReleaseHook(nullptr);
}

}  // namespace
