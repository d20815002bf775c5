// Sound recipes of play: every sound of the player's controller, made from noise and tones.
#include "scene/PlayerSounds.h"

#include <cmath>

namespace scene {

using namespace eng::synth;

namespace {

// A boot on grit: heel thump, crunch and a soft scuff.
Signal Step(std::uint64_t seed, double pitch) {
    Signal heel = Tone(Curve::Exp(105 * pitch, 52 * pitch, 0.06), 0.16).Env(Perc(0.002, 0.08));
    Signal grit = Noise(0.16, seed, NoiseColor::Brown).Lowpass(1400).Env(Perc(0.004, 0.11));
    Signal scuff = Noise(0.16, seed + 1).Bandpass(2600, 1.5).Env(Perc(0.008, 0.05));
    return heel.Gain(0.8).Mix(grit).Mix(scuff, 0.12).Lowpass(3200);
}

// A soft bell partial stack: the note of a pickup.
Signal Bell(double hz, double seconds, double decay) {
    Signal s = Fm(hz, 3.5, Curve::Exp(2.0, 0.3, seconds), seconds).Env(Perc(0.002, decay));
    s.Mix(Tone(hz * 2, seconds).Env(Perc(0.001, decay * 0.4)), 0.25);
    return s;
}

// A plucked dark note for the music: a filtered saw that closes as it fades.
Signal Pluck(double hz, double seconds) {
    return Tone(hz, seconds, Wave::Saw)
        .Lowpass(Curve::Exp(hz * 6, hz * 1.5, seconds * 0.6))
        .Env(Adsr(0.01, seconds * 0.3, 0.35, seconds * 0.5));
}

double Note(int semitonesFromA) { return 220.0 * std::pow(2.0, semitonesFromA / 12.0); }

}  // namespace

Signal PlayerSounds::Shot() {
    Signal crack = Noise(0.4, 101).Highpass(900).Env(Perc(0.0005, 0.09));
    Signal boom = Tone(Curve::Exp(160, 42, 0.12), 0.4).Env(Perc(0.001, 0.22)).Drive(3.0);
    Signal tail = Noise(0.4, 102, NoiseColor::Pink).Lowpass(Curve::Exp(3000, 300, 0.3)).Env(Perc(0.01, 0.35));
    return crack.Mix(boom, 0.9).Mix(tail, 0.35).Drive(2.0).FadeOut(0.02).Normalize(0.9);
}

Signal PlayerSounds::NoAmmo() {
    // The hammer falling on nothing: a dry snap, and the trigger springing back.
    Signal snap = Noise(0.03, 111).Highpass(2000).Env(Perc(0.0003, 0.012));
    Signal ping = Tone(Curve::Exp(2600, 1500, 0.01), 0.03, Wave::Triangle).Env(Perc(0.0002, 0.02));
    Signal click = snap.Mix(ping, 0.5);
    Signal back = click;
    back.Speed(1.3).Gain(0.5);
    return click.Mix(back, 1.0, 0.07).FadeOut(0.005).Normalize(0.75);
}

Signal PlayerSounds::Footsteps() {
    const double pace = 0.3;  // seconds per step
    Signal loop(2 * pace);
    loop.Mix(Step(121, 1.0), 1.0, 0.0).Mix(Step(123, 0.93), 0.85, pace);
    loop.Trim(2 * pace);
    return loop.Normalize(0.6);
}

Signal PlayerSounds::Pickup() {
    Signal first = Bell(Note(15), 0.35, 0.25);   // C6-ish
    Signal second = Bell(Note(22), 0.45, 0.35);  // a fifth up
    Signal glitter = Noise(0.3, 131).Highpass(6000).Env(Perc(0.02, 0.2));
    return first.Mix(second, 0.9, 0.07).Mix(glitter, 0.08).FadeOut(0.02).Normalize(0.7);
}

Signal PlayerSounds::KeyTaken() {
    Signal clack = Noise(0.12, 151).Bandpass(1800, 2.0).Env(Perc(0.001, 0.05));
    Signal a = Bell(Note(12), 0.3, 0.2), b = Bell(Note(19), 0.3, 0.2), c = Bell(Note(24), 0.6, 0.45);
    return clack.Mix(a, 0.8, 0.05).Mix(b, 0.8, 0.15).Mix(c, 0.9, 0.25).FadeOut(0.03).Normalize(0.7);
}

Signal PlayerSounds::DoorOpen() {
    // A heavy door: the hinge groans upward, then it swings against the stop.
    const double groan = 0.9;
    Curve hinge = Curve::Points({{0, 180}, {0.5, 260}, {groan, 210}}).Wander(6.0, 0.05, 141);
    Signal creak = Fm(hinge, 2.01, 4.0, groan).Formants({{900, 6.0, 1.0}, {1700, 8.0, 0.4}}, 0.1);
    creak.Tremolo(22.0, 0.6).Env(Adsr(0.1, 0.2, 0.6, 0.3)).Gain(0.5);
    Signal thud = Tone(Curve::Exp(90, 45, 0.1), 0.5).Env(Perc(0.002, 0.3));
    thud.Mix(Noise(0.5, 142, NoiseColor::Brown).Lowpass(600).Env(Perc(0.003, 0.25)), 0.7);
    return creak.Mix(thud, 1.0, groan - 0.05).FadeOut(0.05).Normalize(0.85);
}

Signal PlayerSounds::DoorClose() {
    // The door in slams behind the player: a boom, and the bolt falls.
    Signal slam = Tone(Curve::Exp(80, 38, 0.15), 0.7).Env(Perc(0.002, 0.45)).Drive(2.0);
    slam.Mix(Noise(0.7, 151, NoiseColor::Brown).Lowpass(800).Env(Perc(0.002, 0.35)), 0.8);
    Signal bolt = Noise(0.08, 152).Bandpass(2200, 3.0).Env(Perc(0.0005, 0.05));
    bolt.Mix(Tone(Curve::Exp(1400, 900, 0.04), 0.08, Wave::Triangle).Env(Perc(0.0005, 0.05)), 0.4);
    return slam.Mix(bolt, 0.6, 0.28).FadeOut(0.05).Normalize(0.85);
}

Signal PlayerSounds::PlayerDead() {
    // A blow and a falling breath.
    Signal blow = Tone(Curve::Exp(120, 40, 0.2), 0.9).Env(Perc(0.002, 0.5)).Drive(4.0);
    Signal gasp = Noise(0.9, 171, NoiseColor::Pink)
                      .Formants({{Curve::Line(800, 400, 0.9), 5.0, 1.0}, {Curve::Line(1300, 900, 0.9), 7.0, 0.5}})
                      .Env(Adsr(0.05, 0.3, 0.4, 0.4));
    return blow.Mix(gasp, 0.6, 0.05).FadeOut(0.05).Normalize(0.85);
}

Signal PlayerSounds::DeadMusic() {
    // A falling minor line over a low drone: A, F, D, then a long low A.
    Signal drone = Tone(Note(-24), 3.2, Wave::Saw).Lowpass(300).Env(Adsr(0.4, 0.5, 0.6, 1.5)).Gain(0.5);
    const int line[] = {12, 8, 5, 0};
    for (int i = 0; i < 4; ++i) drone.Mix(Pluck(Note(line[i]), i == 3 ? 1.6 : 0.6), 0.6, 0.1 + i * 0.45);
    return drone.FadeOut(0.3).Normalize(0.7);
}

}  // namespace scene
