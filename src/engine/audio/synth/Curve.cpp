// Curve shapes: lines, exponential glides, breakpoints, vibrato and random wander.
#include "engine/audio/synth/Curve.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/SynthRandom.h"

namespace eng::synth {
namespace {

// Builds time-to-value functions. Each shape is either a plain constant or a shared function
// wrapped by Fn, and the modifiers wrap an existing curve in a new function that calls it. The
// result is evaluated on demand through operator().
constexpr double kTwoPi = 6.283185307179586;

}  // namespace

Curve::Curve(double constant) : value_(constant) {}

Curve Curve::Fn(std::function<double(double)> fn) {
    Curve c;
    // An empty function leaves the curve at the constant 0, so operator() has nothing empty to
    // call.
    if (fn) c.fn_ = std::make_shared<const std::function<double(double)>>(std::move(fn));
    return c;
}

Curve Curve::Line(double from, double to, double seconds) {
    if (seconds <= 0) return Curve(to);
    // The clamp holds both ends. Line(100, 200, 2) gives 125 at 0.5 s and 200 from 2 s on.
    return Fn([=](double t) { return from + (to - from) * std::clamp(t / seconds, 0.0, 1.0); });
}

Curve Curve::Exp(double from, double to, double seconds) {
    if (from <= 0 || to <= 0) return Line(from, to, seconds);
    if (seconds <= 0) return Curve(to);
    // Equal times multiply by equal factors: Exp(300, 60, 0.2) passes about 134 halfway, where a
    // line would give 180.
    const double ratio = std::log(to / from);
    return Fn([=](double t) { return from * std::exp(ratio * std::clamp(t / seconds, 0.0, 1.0)); });
}

Curve Curve::Points(std::vector<std::pair<double, double>> points) {
    if (points.empty()) return Curve(0.0);
    // The stable sort keeps points with equal times in the order given, so two of them inside the
    // list make a jump to the later one's value.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (points.size() == 1) return Curve(points[0].second);
    return Fn([p = std::move(points)](double t) {
        if (t <= p.front().first) return p.front().second;
        if (t >= p.back().first) return p.back().second;
        // The two returns above leave t strictly between the first and last times, so hi is
        // neither begin nor end and hi - 1 exists.
        auto hi = std::upper_bound(p.begin(), p.end(), t,
                                   [](double v, const auto& q) { return v < q.first; });
        auto lo = hi - 1;
        double span = hi->first - lo->first;
        double u = span > 0 ? (t - lo->first) / span : 1.0;
        return lo->second + (hi->second - lo->second) * u;
    });
}

Curve Curve::Vibrato(double rateHz, double depth) const {
    // The lambda holds its own copy, because the curve this was called on is often a temporary
    // that is gone when the function runs.
    Curve base = *this;
    return Fn([=](double t) { return base(t) * (1.0 + depth * std::sin(kTwoPi * rateHz * t)); });
}

Curve Curve::Wander(double rateHz, double depth, std::uint64_t seed) const {
    if (rateHz <= 0) return *this;
    // Value noise: random knots 1/rateHz apart, joined by a cosine blend. Ten minutes of
    // knots is far longer than any sound made here.
    constexpr double kMaxSeconds = 600.0;
    // A rate of 5 Hz gives 3002 knots. The cap of 2^20 below bounds the memory for very high
    // rates.
    const std::size_t knots = static_cast<std::size_t>(std::ceil(rateHz * kMaxSeconds)) + 2;
    auto values = std::make_shared<std::vector<double>>(std::min<std::size_t>(knots, 1u << 20));
    SynthRandom rng(seed);
    for (double& v : *values) v = rng.Bipolar();
    Curve base = *this;
    return Fn([=](double t) {
        double x = std::max(t, 0.0) * rateHz;
        // Stopping at size - 2 keeps knot i + 1 in range. Past the end, u stays at 1 and the last
        // knot's value is held.
        std::size_t i = std::min(static_cast<std::size_t>(x), values->size() - 2);
        double u = std::min(x - static_cast<double>(i), 1.0);
        double blend = (1.0 - std::cos(u * kTwoPi / 2)) / 2;
        double w = (*values)[i] * (1 - blend) + (*values)[i + 1] * blend;
        return base(t) * (1.0 + depth * w);
    });
}

Curve Curve::operator*(double factor) const {
    // Folding keeps the result a constant, which isConstant() reports and Signal::Filter uses to
    // compute its coefficients just once.
    if (isConstant()) return Curve(value_ * factor);
    Curve base = *this;
    return Fn([=](double t) { return base(t) * factor; });
}

Curve Curve::operator+(double offset) const {
    if (isConstant()) return Curve(value_ + offset);
    Curve base = *this;
    return Fn([=](double t) { return base(t) + offset; });
}

}  // namespace eng::synth
