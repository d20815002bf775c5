// Sound measurements: RMS, peak, a radix-2 transform for the spectrum.
#include "engine/audio/synth/SignalAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "engine/audio/synth/Signal.h"

namespace eng::synth {
namespace {

// Measures sounds in two ways: by walking the samples for level and length, and by a Fourier
// transform for frequency content. Both spectral measures go through PowerSpectrum, which windows
// the samples, pads them to a power of two, runs Fft in place and hands back the bin powers with
// the transform size. Callers need that size to turn a bin number into Hz. Nothing is kept between
// calls.
constexpr std::size_t kMaxFft = 1u << 18;  // 6 s at 44.1 kHz: longer sounds use their start

// Needs a power-of-two size and overwrites its input. The first loop reorders the values so the
// butterflies below can merge ever longer blocks in place; j counts in bit-reversed order, so for
// 8 points it runs 4, 2, 6, 1 and so on.
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        // Swapping only when i < j handles each pair once; a second swap would undo the first.
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * 3.141592653589793 / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

}  // namespace

double SignalAnalysis::Rms(const std::vector<float>& samples, std::size_t from, std::size_t count) {
    if (from >= samples.size()) return 0.0;
    // Compares with what is left rather than testing from + count, which would overflow for the
    // default count.
    const std::size_t end = count > samples.size() - from ? samples.size() : from + count;
    double sum = 0;
    for (std::size_t i = from; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return end > from ? std::sqrt(sum / static_cast<double>(end - from)) : 0.0;
}

double SignalAnalysis::Rms(const Signal& signal) { return Rms(signal.samples()); }

double SignalAnalysis::RmsBetween(const Signal& signal, double fromSeconds, double toSeconds) {
    const double rate = signal.sampleRate();
    const auto from = static_cast<std::size_t>(std::max(fromSeconds, 0.0) * rate);
    const auto to = static_cast<std::size_t>(std::max(toSeconds, 0.0) * rate);
    // The order test also keeps the unsigned to - from from wrapping.
    return to > from ? Rms(signal.samples(), from, to - from) : 0.0;
}

double SignalAnalysis::Peak(const Signal& signal) {
    float top = 0;
    for (float v : signal.samples()) top = std::max(top, std::fabs(v));
    return top;
}

std::vector<double> SignalAnalysis::PowerSpectrum(const Signal& signal, std::size_t& fftSize) {
    const std::size_t used = std::min(signal.size(), kMaxFft);
    fftSize = 1;
    while (fftSize < used) fftSize <<= 1;
    std::vector<std::complex<double>> data(fftSize);
    for (std::size_t i = 0; i < used; ++i) {
        // The window spans the used samples, not the padding; a single sample is left as it is,
        // since used - 1 would divide by zero.
        double window = used > 1 ? 0.5 - 0.5 * std::cos(2.0 * 3.141592653589793 * i / (used - 1)) : 1.0;
        data[i] = signal.samples()[i] * window;
    }
    Fft(data);
    // The input is real, so the upper half of the transform mirrors the lower; n/2 + 1 bins reach
    // from 0 Hz to half the sample rate.
    std::vector<double> power(fftSize / 2 + 1);
    for (std::size_t k = 0; k < power.size(); ++k) power[k] = std::norm(data[k]);
    return power;
}

double SignalAnalysis::DominantFrequency(const Signal& signal, double minHz, double maxHz) {
    if (signal.size() < 2) return 0.0;
    std::size_t n = 0;
    std::vector<double> power = PowerSpectrum(signal, n);
    // One second at 44100 Hz is padded to 65536 points, so bins lie about 0.67 Hz apart.
    const double binHz = static_cast<double>(signal.sampleRate()) / n;
    std::size_t best = 0;
    double bestPower = 0;
    // Bin 0 is the constant offset, not a pitch. If no bin in range has power, best stays 0 and so
    // does the result.
    for (std::size_t k = 1; k < power.size(); ++k) {
        double hz = k * binHz;
        if (hz < minHz || hz > maxHz) continue;
        if (power[k] > bestPower) { bestPower = power[k]; best = k; }
    }
    return best * binHz;
}

double SignalAnalysis::EnergyAbove(const Signal& signal, double hz) {
    if (signal.size() < 2) return 0.0;
    std::size_t n = 0;
    std::vector<double> power = PowerSpectrum(signal, n);
    const double binHz = static_cast<double>(signal.sampleRate()) / n;
    double total = 0, above = 0;
    for (std::size_t k = 1; k < power.size(); ++k) {
        total += power[k];
        if (k * binHz > hz) above += power[k];
    }
    return total > 0 ? above / total : 0.0;
}

double SignalAnalysis::AudibleLength(const Signal& signal, double threshold) {
    const auto& v = signal.samples();
    // Counts down with the test before the decrement, because an unsigned index can't go below
    // zero. A last loud sample at index 4409 gives 4410 / 44100 = 0.1 s.
    for (std::size_t i = v.size(); i-- > 0;)
        if (std::fabs(v[i]) > threshold) return static_cast<double>(i + 1) / signal.sampleRate();
    return 0.0;
}

}  // namespace eng::synth
