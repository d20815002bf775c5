// Measurements of a sound (loudness, peak, strongest frequency) for recipe tests and tuning.
#pragma once

#include <cstddef>
#include <vector>

namespace eng::synth {

class Signal;

class SignalAnalysis {
public:
    static double Rms(const std::vector<float>& samples, std::size_t from = 0,
                      std::size_t count = static_cast<std::size_t>(-1));
    static double Rms(const Signal& signal);
    // Root mean square of the part from `fromSeconds` to `toSeconds`.
    static double RmsBetween(const Signal& signal, double fromSeconds, double toSeconds);
    static double Peak(const Signal& signal);
    // The frequency (Hz) of the strongest bin between `minHz` and `maxHz`, from a Hann-
    // windowed transform of the whole signal (zero-padded to a power of two, at most
    // 2^18 samples). 0 for silence.
    static double DominantFrequency(const Signal& signal, double minHz = 20.0, double maxHz = 20000.0);
    // The share (0..1) of the signal's energy above `hz`: how bright it is.
    static double EnergyAbove(const Signal& signal, double hz);
    // Seconds from the start to the last sample louder than `threshold`.
    static double AudibleLength(const Signal& signal, double threshold = 0.001);

private:
    static std::vector<double> PowerSpectrum(const Signal& signal, std::size_t& fftSize);
};

}  // namespace eng::synth
