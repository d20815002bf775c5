// The promotion tests that talk to our server on 127.0.0.1: a launch is a fresh engine
// with the curl HTTP client over the same data folder.
#pragma once

#include <chrono>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/sdl/CurlHttpBackend.h"
#include "engine/sdl/SdlPictureDecoder.h"
#include "engine/ui/UISystem.h"
#include "promo/PromoTestSupport.h"
#include "support/ServerProcess.h"

namespace promo_test {

class PromoNetTest : public PromoTest {
protected:
    void SetUp() override {
        PromoTest::SetUp();
        NewEngine();
    }
    void TearDown() override {
        // The client's kept-alive connections first, so the server stops at once.
        engine_.reset();
        server_.reset();
        PromoTest::TearDown();
    }
    // Our server on a free loopback port, serving `dir` (its moregame/ folder).
    testing_support::ServerProcess& StartServer(const std::string& dir) {
        StopServer();
        server_ = std::make_unique<testing_support::ServerProcess>("sqlite:" + dir + "/s.db", dir);
        return *server_;
    }
    void StopServer() {
        if (!server_) return;
        NewEngine();
        server_.reset();
    }
    // A new process as far as the promotion is concerned: engine, check and loader state.
    void NewEngine() {
        engine_.reset();
        engine_ = std::make_unique<eng::Engine>();
        engine_->AddSystem<eng::UISystem>();
        auto* http = engine_->AddSystem<eng::HttpClient>(std::make_unique<eng::CurlHttpBackend>(),
                                                         std::make_unique<eng::SdlPictureDecoder>());
        eng::HttpLimits limits;
        limits.connectTimeoutMs = 3000;
        limits.totalTimeoutMs = 5000;
        http->SetLimits(limits);
    }
    // Frames (with a millisecond's pause each, so loopback transfers progress) until
    // `done` holds; false after `maxFrames`.
    template <class F>
    bool FramesUntil(F done, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    std::unique_ptr<testing_support::ServerProcess> server_;
    std::string CacheFolderPath() const { return dataFolder() + "/app/Data/../../tarnwhistle.data/moregame/"; }
};

}  // namespace promo_test
