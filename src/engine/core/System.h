// An engine area that takes part in the frame: input, physics, animation, audio, drawing.
#pragma once

namespace eng {

class Engine;

// Each hook runs at its place in the frame (see Engine::Frame); systems run in the order
// they were added to the engine.
class System {
public:
    virtual ~System() = default;
    virtual const char* Name() const = 0;
    // Start of the frame: read devices and scripted input.
    virtual void OnInput(Engine& engine) {}
    // One fixed step of simulation, after the behaviours' physics-step handlers.
    virtual void OnPhysicsStep(Engine& engine, float step) {}
    // After the behaviours' per-frame handlers: animation, particles, audio clocks.
    virtual void OnUpdate(Engine& engine, float dt) {}
    // After routines waiting on time: late work such as following transforms.
    virtual void OnLateUpdate(Engine& engine, float dt) {}
    // Just before and just after the frame is drawn: what is drawn may differ from what
    // logic sees (bodies blended between physics steps), and only for the drawing.
    virtual void OnBeforeRender(Engine& engine) {}
    // Draw the frame.
    virtual void OnRender(Engine& engine) {}
    virtual void OnAfterRender(Engine& engine) {}
    // After end-of-frame routines, before destruction.
    virtual void OnEndOfFrame(Engine& engine) {}
    // The application went to the background or came back.
    virtual void OnApplicationPause(Engine& engine, bool paused) {}
};

}  // namespace eng
