// The clocks of the running frame: game time (scaled), frame time, fixed step, real time.
#pragma once

namespace eng {

class Time {
public:
    // Game time since the scene started, scaled by timeScale.
    static float time() { return static_cast<float>(state().time); }
    static double timeAsDouble() { return state().time; }
    // Game time of this frame (scaled); inside a physics step, the fixed step.
    static float deltaTime() { return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime; }
    static float unscaledDeltaTime() { return state().unscaledDeltaTime; }
    static float fixedDeltaTime() { return state().fixedDeltaTime; }
    static float realtimeSinceStartup() { return static_cast<float>(state().realtime); }
    static double realtimeAsDouble() { return state().realtime; }
    static float timeScale() { return state().timeScale; }
    static void SetTimeScale(float s) { state().timeScale = s < 0 ? 0 : s; }
    static long frameCount() { return state().frameCount; }
    // How far this frame's game time lies past the last physics step, in steps (0 to 1):
    // bodies are drawn this far from the step before the last towards the last one.
    static float fixedStepBlend() { return state().fixedStepBlend; }

    // Longest game time one frame may advance, so a stall does not spiral into steps.
    static constexpr float kMaximumDeltaTime = 0.3333333f;
    static constexpr float kFixedStep = 0.02f;

    struct State {
        double time = 0;
        double realtime = 0;
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float fixedDeltaTime = kFixedStep;
        float timeScale = 1;
        float fixedStepBlend = 0;
        long frameCount = 0;
        bool inFixedStep = false;
    };
    static State& state() {
        static State s;
        return s;
    }
    static void Reset() { state() = State{}; }
};

}  // namespace eng
