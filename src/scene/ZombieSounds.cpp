// Recipes of the zombie moan and growl.
#include "scene/ZombieSounds.h"

#include "scene/MadeAhead.h"

namespace scene {
namespace {

using namespace eng::synth;

constexpr std::uint64_t kMoanSeed = 4411;
constexpr std::uint64_t kGrowlSeed = 4423;

}  // namespace

Signal ZombieSounds::Moan() {
    const double length = 2.0;
    // A sagging pitch that never holds still: breath pushed through a dead throat.
    Curve pitch = Curve::Points({{0, 88}, {0.6, 104}, {1.3, 92}, {length, 70}})
                      .Wander(2.2, 0.05, kMoanSeed)
                      .Vibrato(4.0, 0.012);
    Signal voice = Tone(pitch, length, Wave::Saw);
    voice.Mix(Tone(pitch * 0.5, length, Wave::Triangle), 0.35);  // a sub-octave for weight
    voice.Mix(Noise(length, kMoanSeed, NoiseColor::Pink).Lowpass(1400), 0.12);  // the breath
    voice.Formants({{Curve::Points({{0, 320}, {0.8, 640}, {length, 520}}), 5.0, 1.0},
                    {Curve::Points({{0, 760}, {0.8, 1000}, {length, 900}}), 7.0, 0.5},
                    {2500, 9.0, 0.12}},
                   0.05);
    return voice.Env(Adsr(0.35, 0.4, 0.75, 0.7)).Drive(1.8).Lowpass(2200).Normalize(0.75);
}

Signal ZombieSounds::Growl() {
    const double length = 0.75;
    Curve pitch = Curve::Exp(110, 70, length).Wander(9.0, 0.08, kGrowlSeed);
    Signal rasp = Fm(pitch, 1.5, Curve::Line(7.0, 3.5, length), length);
    rasp.Mix(Noise(length, kGrowlSeed, NoiseColor::Brown), 0.35);
    rasp.Formants({{Curve::Line(700, 550, length), 4.0, 1.0}, {1250, 6.0, 0.45}}, 0.25);
    Signal hiss = Noise(length, kGrowlSeed + 1).Bandpass(2100, 2.5).Env(Perc(0.01, 0.5));
    rasp.Mix(hiss, 0.25);
    // The rattle in the throat, then saturation for the snarl.
    return rasp.Tremolo(24.0, 0.55).Drive(5.0).Env(Adsr(0.03, 0.15, 0.65, 0.3)).Lowpass(3200).Normalize(0.85);
}

// Made once per process: every level builds its template anew, the voices never change.
std::shared_ptr<const eng::AudioClip> ZombieSounds::MoanClip() {
    static const auto clip = SoundClip<&ZombieSounds::Moan>("zombieNormal");
    return clip;
}

std::shared_ptr<const eng::AudioClip> ZombieSounds::GrowlClip() {
    static const auto clip = SoundClip<&ZombieSounds::Growl>("zombieAttack");
    return clip;
}

}  // namespace scene
