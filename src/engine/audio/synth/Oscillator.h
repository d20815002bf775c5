// Waveform oscillators with a running phase, so a frequency can glide without clicks.
#pragma once

namespace eng::synth {

enum class Wave { Sine, Triangle, Saw, Square };

class Oscillator {
public:
    explicit Oscillator(Wave wave, int sampleRate, double phase = 0.0)
        : wave_(wave), rate_(sampleRate), phase_(phase) {}

    // The next sample in [-1, 1] at `frequency` Hz. Saw and square are band-limited
    // with polyBLEP corners, which keeps a low moan from fizzing with aliases.
    double Next(double frequency);

private:
    Wave wave_;
    int rate_;
    double phase_;  // in cycles, 0..1
};

}  // namespace eng::synth
