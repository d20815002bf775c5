// Oscillator waveforms: sine, triangle, and polyBLEP saw and square.
#include "engine/audio/synth/Oscillator.h"

#include <cmath>

namespace eng::synth {
namespace {

// The polynomial band-limited step: smooths a jump at phase 0 over one sample each side.
double PolyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

double Oscillator::Next(double frequency) {
    const double dt = std::fabs(frequency) / rate_;
    const double t = phase_;
    double v = 0;
    switch (wave_) {
        case Wave::Sine: v = std::sin(6.283185307179586 * t); break;
        case Wave::Triangle: v = 1.0 - 4.0 * std::fabs(t - 0.5); break;
        case Wave::Saw: v = 2.0 * t - 1.0 - PolyBlep(t, dt); break;
        case Wave::Square: {
            v = t < 0.5 ? 1.0 : -1.0;
            v += PolyBlep(t, dt);
            v -= PolyBlep(std::fmod(t + 0.5, 1.0), dt);
            break;
        }
    }
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return v;
}

}  // namespace eng::synth
