// The engine instance: the scene, the systems, the routines and the frame loop.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/GameArea.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"

namespace eng {

struct EngineConfig {
    bool headless = true;
    int screenWidth = 1280;
    int screenHeight = 720;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is running; one per process at a time.
    static Engine* current();

    const EngineConfig& config() const { return config_; }
    Scene& scene() { return *scene_; }
    RoutineScheduler& routines() { return *routines_; }

    // Screen size in pixels: the game's area of the window (see GameArea), which
    // cameras, canvases, taps and touches all measure from its bottom-left corner.
    int screenWidth() const { return area_.width; }
    int screenHeight() const { return area_.height; }
    // The window's size in pixels; the display back end keeps it up to date.
    void SetWindowSize(int w, int h);
    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }
    const GameArea& screenArea() const { return area_; }

    template <class T, class... Args>
    T* AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = s.get();
        systems_.push_back(std::move(s));
        systemLookups_.clear();
        return raw;
    }
    // Remembers each answer: every collider and body asks for its system when it is
    // attached, thousands of times while a level is built.
    template <class T>
    T* GetSystem() const {
        for (const SystemLookup& l : systemLookups_)
            if (*l.type == typeid(T)) return static_cast<T*>(l.system);
        T* found = nullptr;
        for (const auto& s : systems_)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        systemLookups_.push_back({&typeid(T), found});
        return found;
    }
    // Frees systems in reverse order of adding; the scene goes first.
    void Shutdown();

    // Runs the creation handlers of the starting scene. Called once before the first frame.
    void StartScene();
    // One frame advancing the clocks by `dt` seconds of real time; nothing while the
    // application is in the background.
    void Frame(float dt);
    // Sends the application to the background (true) or back (false). Behaviours hear of
    // it at once; from then on frames wait until it is back.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }

    // Calls for the scene: shorthands of scene().Destroy and friends.
    static void Destroy(GameObject* o, float delay = 0);
    static void Destroy(Component* c, float delay = 0);

private:
    void FixedSteps();

    EngineConfig config_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<System>> systems_;
    struct SystemLookup {
        const std::type_info* type;
        void* system;  // a T*, or nullptr when there is none
    };
    mutable std::vector<SystemLookup> systemLookups_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    GameArea area_;
    double fixedAccumulator_ = 0;
    bool paused_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace eng
