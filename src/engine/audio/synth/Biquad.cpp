// Biquad coefficients and the per-sample difference equation.
#include "engine/audio/synth/Biquad.h"

#include <algorithm>
#include <cmath>

namespace eng::synth {

// Computes the coefficients of one filter section and runs samples through it. Set must come
// before Process for any filtering, since the default coefficients pass the input unchanged. Set
// leaves the sample history alone, so it can be called again in the middle of a sound, and Reset
// clears that history.
void Biquad::Set(Type type, double frequency, double q, int sampleRate, double gainDb) {
    const double nyquist = sampleRate / 2.0;
    frequency = std::clamp(frequency, 1.0, nyquist * 0.98);  // at Nyquist the forms degenerate
    q = std::max(q, 0.01);
    const double w = 2.0 * 3.141592653589793 * frequency / sampleRate;
    const double cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    double b0, b1, b2, a0, a1, a2;
    switch (type) {
        case Type::Lowpass:
            b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2;
            a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha;
            break;
        case Type::Highpass:
            b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2;
            a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha;
            break;
        case Type::Bandpass:  // 0 dB at the centre
            b0 = alpha; b1 = 0; b2 = -alpha;
            a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha;
            break;
        case Type::Peak:
        default: {
            // Dividing by 40 gives the square root of the linear gain. The centre gain is a * a: 6
            // dB gives a of about 1.41 and a gain of about 2.
            const double a = std::pow(10.0, gainDb / 40.0);
            b0 = 1 + alpha * a; b1 = -2 * cw; b2 = 1 - alpha * a;
            a0 = 1 + alpha / a; a1 = -2 * cw; a2 = 1 - alpha / a;
            break;
        }
    }
    b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0; a1_ = a1 / a0; a2_ = a2 / a0;
}

double Biquad::Process(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    if (!std::isfinite(y)) y = 0;  // a bad parameter must not poison the rest of the sound
    // The older value moves first; the other order would overwrite it.
    x2_ = x1_; x1_ = x;
    y2_ = y1_; y1_ = y;
    return y;
}

}  // namespace eng::synth
