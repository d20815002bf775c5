// Envelope levels: piecewise ADSR, percussive exponential fall, or a free curve.
#include "engine/audio/synth/Envelope.h"

#include <algorithm>
#include <cmath>

namespace eng::synth {
namespace {

// ln(1000): an exponential fall by this many time constants is 60 dB down.
constexpr double kSixtyDb = 6.907755278982137;

}  // namespace

Envelope Envelope::Adsr(double attack, double decay, double sustain, double release) {
    Envelope e;
    e.kind_ = Kind::Adsr;
    e.attack_ = std::max(attack, 0.0);
    e.decay_ = std::max(decay, 0.0);
    e.sustain_ = std::clamp(sustain, 0.0, 1.0);
    e.release_ = std::max(release, 0.0);
    return e;
}

Envelope Envelope::Perc(double attack, double decay) {
    Envelope e;
    e.kind_ = Kind::Perc;
    e.attack_ = std::max(attack, 0.0);
    // The floor keeps the division by decay_ in At away from zero.
    e.decay_ = std::max(decay, 1e-6);
    return e;
}

Envelope Envelope::Shape(Curve gain) {
    Envelope e;
    e.kind_ = Kind::Shape;
    e.shape_ = std::move(gain);
    return e;
}

double Envelope::At(double t, double length) const {
    if (t < 0) return 0.0;
    switch (kind_) {
        case Kind::Shape: return shape_(t);
        case Kind::Perc:
            // With an attack of 0 this branch is never taken, so there is no division by zero.
            if (t < attack_) return t / attack_;
            // One decay after the attack the level is 0.001, and after half a decay about 0.032.
            return std::exp(-kSixtyDb * (t - attack_) / decay_);
        case Kind::Adsr: break;
    }
    if (t >= length) return 0.0;
    double attack = attack_, release = release_;
    if (attack + release > length) {
        // An attack of 0.3 and a release of 0.1 in a 0.2 s sound give k = 0.5, so they become 0.15
        // and 0.05.
        const double k = length / (attack + release);
        attack *= k;
        release *= k;
    }
    auto held = [&](double u) {  // the level without the release
        if (u < attack) return u / attack;
        u -= attack;
        if (u < decay_) return 1.0 + (sustain_ - 1.0) * (u / decay_);
        return sustain_;
    };
    const double releaseStart = length - release;
    if (t < releaseStart || release <= 0) return held(t);
    // The release falls from the level reached, even in mid-decay, so there is no jump. Adsr(0.1,
    // 0.2, 0.5, 0.2) over 0.4 s starts its release at 0.2 s from 0.75.
    const double from = held(releaseStart);
    const double span = length - releaseStart;
    return span > 0 ? from * (1.0 - (t - releaseStart) / span) : 0.0;
}

}  // namespace eng::synth
