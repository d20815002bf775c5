// Test fixture: a headless engine with a fresh data folder, stepped at 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/input/InputSystem.h"

namespace testing_support {

// A fresh, empty folder below the system's temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        // Two random numbers in the name keep test processes that run side by side out of each
        // other's folders.
        path_ = (std::filesystem::temp_directory_path() / ("tw-test-" + std::to_string(rd()) + std::to_string(rd())))
                    .string();
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the test program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class EngineTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Log::Clear();
        eng::Application::SetDataFolder(data_.path());
        eng::Prefs::Open(data_.path());
        engine_ = std::make_unique<eng::Engine>(engineConfig_);
        input_ = engine_->AddSystem<eng::InputSystem>();
    }
    void TearDown() override {
        engine_.reset();
        eng::Prefs::Close();
    }

    eng::Engine& engine() { return *engine_; }
    eng::Scene& scene() { return engine_->scene(); }
    eng::InputSystem& input() { return *input_; }
    // Each frame advances by kDt whatever the real time taken, so 60 frames are one second of game
    // time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame(kDt);
    }
    const std::string& dataFolder() const { return data_.path(); }

    TempFolder data_;
    eng::EngineConfig engineConfig_;  // a fixture may set the screen before SetUp
    std::unique_ptr<eng::Engine> engine_;
    eng::InputSystem* input_ = nullptr;
};

}  // namespace testing_support
