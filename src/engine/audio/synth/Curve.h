// A value that changes over time (a frequency sweep, a cutoff glide, a gain shape).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng::synth {

// Time is in seconds from the start of the sound. A plain number converts to a constant
// curve, so every parameter that takes a Curve also takes a number:
//   Tone(440, 0.5)                       steady 440 Hz
//   Tone(Curve::Exp(300, 60, 0.2), 0.2)  a falling chirp
// Curves are cheap to copy (they share their function).
class Curve {
public:
    Curve(double constant = 0.0);  // NOLINT: implicit on purpose, see above

    // Straight line from `from` to `to` over `seconds`, then holds `to`.
    static Curve Line(double from, double to, double seconds);
    // Exponential glide (even steps in pitch); both ends must be above 0, else a Line.
    static Curve Exp(double from, double to, double seconds);
    // Straight lines through (time, value) points, held before the first and after the
    // last. Points are sorted by time; an empty list gives 0.
    static Curve Points(std::vector<std::pair<double, double>> points);
    static Curve Fn(std::function<double(double)> fn);

    // Multiplies by 1 + depth × sin(2π × rateHz × t): vibrato on a pitch, tremolo on a gain.
    Curve Vibrato(double rateHz, double depth) const;
    // Multiplies by 1 + depth × a smooth random wobble in [-1, 1], with about `rateHz`
    // turns a second: the unsteady voice of a moan. Same seed, same wobble.
    Curve Wander(double rateHz, double depth, std::uint64_t seed) const;
    Curve operator*(double factor) const;
    Curve operator+(double offset) const;

    double operator()(double t) const { return fn_ ? (*fn_)(t) : value_; }
    bool isConstant() const { return !fn_; }

private:
    double value_ = 0.0;
    std::shared_ptr<const std::function<double(double)>> fn_;
};

}  // namespace eng::synth
