// One second-order filter section (low-pass, high-pass, band-pass, peak) for the synthesiser.
#pragma once

namespace eng::synth {

// Coefficients after the well-known "audio EQ cookbook" forms; direct form I, so the
// coefficients can change between samples (a sweeping cutoff) without blowing up.
class Biquad {
public:
    enum class Type { Lowpass, Highpass, Bandpass, Peak };

    // `frequency` in Hz is kept inside (1 Hz, just under Nyquist); `q` above 0.01.
    // `gainDb` only matters for Peak.
    void Set(Type type, double frequency, double q, int sampleRate, double gainDb = 0.0);
    double Process(double x);
    void Reset() { x1_ = x2_ = y1_ = y2_ = 0; }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace eng::synth
