// Gain shapes over a sound's length: attack-decay-sustain-release and percussive hits.
#pragma once

#include "engine/audio/synth/Curve.h"

namespace eng::synth {

// Gain from 0 to 1 at time t (seconds) of a sound that lasts `length` seconds.
class Envelope {
public:
    // Rises to 1 in `attack`, falls to `sustain` in `decay`, holds, and falls to 0 over
    // the last `release` seconds of the sound. A sound shorter than attack + release
    // shrinks both in proportion: it still rises to full and falls back to 0.
    static Envelope Adsr(double attack, double decay, double sustain, double release);
    // A hit: a straight rise over `attack`, then an exponential fall that is 60 dB down
    // `decay` seconds later (a struck, damped thing: click, step, knock).
    static Envelope Perc(double attack, double decay);
    // Any shape; the length is ignored.
    static Envelope Shape(Curve gain);

    double At(double t, double length) const;

private:
    enum class Kind { Adsr, Perc, Shape };
    Kind kind_ = Kind::Shape;
    double attack_ = 0, decay_ = 0, sustain_ = 1, release_ = 0;
    Curve shape_{1.0};
};

// Short names for recipes: Tone(...).Env(Adsr(0.01, 0.1, 0.6, 0.2)).
inline Envelope Adsr(double attack, double decay, double sustain, double release) {
    return Envelope::Adsr(attack, decay, sustain, release);
}
inline Envelope Perc(double attack, double decay) { return Envelope::Perc(attack, decay); }

}  // namespace eng::synth
