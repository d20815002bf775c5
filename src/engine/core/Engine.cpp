// The frame loop, in its fixed order.
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Prefs.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
Engine* g_current = nullptr;
// At most this many physics steps per frame; beyond it the game slows down instead of
// spending ever longer frames catching up.
constexpr int kMaxStepsPerFrame = 16;
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(config),
      routines_(std::make_unique<RoutineScheduler>()),
      scene_(std::make_unique<Scene>()) {
    SetWindowSize(config.screenWidth, config.screenHeight);
    previous_ = g_current;
    g_current = this;
    Time::Reset();
}

Engine::~Engine() {
    Shutdown();
    if (g_current == this) g_current = previous_;
}

Engine* Engine::current() { return g_current; }

void Engine::SetWindowSize(int w, int h) {
    windowWidth_ = w;
    windowHeight_ = h;
    area_ = GameArea::For(w, h);
}

void Engine::Shutdown() {
    Engine* saved = g_current;
    g_current = this;
    if (scene_) scene_->Clear();
    scene_.reset();
    routines_.reset();
    while (!systems_.empty()) {
        systemLookups_.clear();  // a system being freed may still look up the others
        systems_.pop_back();
    }
    systemLookups_.clear();
    g_current = saved == this ? this : saved;
}

void Engine::Destroy(GameObject* o, float delay) {
    if (g_current && g_current->scene_) g_current->scene_->Destroy(o, delay);
}

void Engine::Destroy(Component* c, float delay) {
    if (g_current && g_current->scene_) g_current->scene_->Destroy(c, delay);
}

void Engine::StartScene() { scene_->StartScene(); }

void Engine::FixedSteps() {
    auto& t = Time::state();
    fixedAccumulator_ += t.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime && steps < kMaxStepsPerFrame) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        ++steps;
        t.inFixedStep = true;
        scene_->RunFixedUpdates();
        for (auto& s : systems_) s->OnPhysicsStep(*this, t.fixedDeltaTime);
        t.inFixedStep = false;
        routines_->RunFixedStepPass();
        // Start handlers, one of three places: what this step's handlers, callbacks and
        // routines made or enabled starts before the next step.
        scene_->RunStarts();
    }
    if (steps == kMaxStepsPerFrame) fixedAccumulator_ = 0;
    t.fixedStepBlend = static_cast<float>(std::clamp(fixedAccumulator_ / t.fixedDeltaTime, 0.0, 1.0));
}

void Engine::Frame(float dt) {
    // In the background nothing runs and no clock moves, as on a phone.
    if (paused_) return;
    Engine* saved = g_current;
    g_current = this;
    if (!scene_->started()) scene_->StartScene();

    auto& t = Time::state();
    t.unscaledDeltaTime = dt;
    t.deltaTime = std::min(dt, Time::kMaximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.realtime += dt;
    ++t.frameCount;

    for (auto& s : systems_) s->OnInput(*this);
    // Start handlers, one of three places: what was made since the last frame, by
    // input or by the script driver starts before the fixed steps.
    scene_->RunStarts();
    FixedSteps();
    // Start handlers, the third place: the per-frame handlers below never meet an object
    // that has not started, however many steps ran.
    scene_->RunStarts();
    scene_->RunUpdates();
    for (auto& s : systems_) s->OnUpdate(*this, t.deltaTime);
    routines_->RunTimePass();
    for (auto& s : systems_) s->OnLateUpdate(*this, t.deltaTime);
    for (auto& s : systems_) s->OnBeforeRender(*this);
    for (auto& s : systems_) s->OnRender(*this);
    for (auto& s : systems_) s->OnAfterRender(*this);
    routines_->RunEndOfFramePass();
    for (auto& s : systems_) s->OnEndOfFrame(*this);
    scene_->FlushDestroyed();
    // Every change of the frame in one file, so the file on disk is always a whole state.
    Prefs::Save();
    g_current = saved;
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    for (auto& s : systems_) s->OnApplicationPause(*this, paused);
    scene_->BroadcastApplicationPause(paused);
}

}  // namespace eng
