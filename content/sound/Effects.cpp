// Effect voices: short, distinct, mastered to one full-scale peak so that the game's volume values mean
// the same for every effect.
#include <cmath>
#include <functional>
#include <map>

#include "content/sound/Synth.h"
#include "content/sound/Voices.h"

namespace snd {

namespace {

// synthesise brings each effect to this peak after its layers are mixed. The gains inside a voice
// function therefore set only the balance between that effect's own layers, not its loudness
// against other effects.
constexpr double kEffectPeak = 0.84;  // about -1.5 dBFS, room for the encoder's overshoot
// Stands in for a cutoff that a noise layer does not use. The fifth argument of addNoise is the
// low-pass curve and the sixth the high-pass, so the slot kOff takes decides which filter is left
// out.
const Curve kOff = constant(0);

using Buf = std::vector<float>;

Buf bombAlarm() {
    Buf b = silence(0.2);
    addVoice(b, 0, 0.14, constant(1320), gate(0.004, 0.1, 0.03), Wave::Square, 0.5);
    // The overtone sits an octave up, at 2 x 1320 Hz, and its gate is 0.02 s shorter, so each beep
    // ends on the plain square tone.
    addVoice(b, 0, 0.14, constant(2640), gate(0.004, 0.08, 0.03), Wave::Sine, 0.15);
    return b;
}

Buf bombBurst() {
    Buf b = silence(1.0);
    addVoice(b, 0, 1.0, glide(90, 32, 0.5), percussive(0.004, 0.32), Wave::Sine, 1.0);
    // The cutoff falls from 5000 to 250 Hz in 0.6 s, so the blast starts bright and darkens into
    // the rumble of the sine below it.
    addNoise(b, 0, 1.0, percussive(0.002, 0.22), glide(5000, 250, 0.6), kOff, 0xB0B0u, 0.9);
    addNoise(b, 0.05, 0.7, percussive(0.01, 0.12), constant(9000), constant(1500), 0xC2ACu, 0.25);
    return b;
}

Buf gameComplete() {
    Buf b = silence(1.2);
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        double t = i * 0.1, len = i == 3 ? 1.0 : 0.4;
        addVoice(b, t, len, constant(midiHz(notes[i])), percussive(0.003, i == 3 ? 0.35 : 0.15), Wave::Bell,
                 0.5);
        addVoice(b, t, len, constant(midiHz(notes[i] + 12)), percussive(0.002, 0.08), Wave::Sine, 0.12);
    }
    // Enters with the last note, at 3 x 0.1 = 0.3 s, and ends at 0.3 + 0.9 = 1.2 s, exactly the
    // buffer's length.
    addVoice(b, 0.3, 0.9, constant(midiHz(79)), percussive(0.05, 0.3), Wave::Triangle, 0.18);
    return b;
}

Buf larvaCut() {
    Buf b = silence(0.3);
    addNoise(b, 0, 0.03, percussive(0.001, 0.008), kOff, constant(2500), 0x5C15u, 0.9);
    // The second click of the pair has its own seed, so it is not a copy of the first one's noise.
    addNoise(b, 0.05, 0.03, percussive(0.001, 0.008), kOff, constant(3000), 0x5C16u, 0.7);
    addVoice(b, 0.04, 0.22, glide(420, 140, 0.18), percussive(0.005, 0.06), Wave::Triangle, 0.6);
    return b;
}

Buf larvaDrop() {
    Buf b = silence(0.4);
    addVoice(b, 0, 0.38, glide(720, 200, 0.3), percussive(0.006, 0.11), Wave::Sine, 0.9);
    addVoice(b, 0, 0.38, glide(1440, 400, 0.3), percussive(0.004, 0.05), Wave::Sine, 0.15);
    return b;
}

Buf dropHit(int n) {
    // A family of thuds: each a little higher, shorter and brighter than the one before.
    Buf b = silence(0.35);
    // The table calls this with n from 1 to 5: the resting pitch goes from 104 to 168 Hz and the
    // decay from 0.108 down to 0.06 s. The decay would reach zero at n = 10, so the formula does
    // not stretch to a much longer family.
    double f = 88 + 16 * n, decay = 0.12 - 0.012 * n;
    addVoice(b, 0, 0.35, glide(f * 1.6, f, 0.05), percussive(0.002, decay), Wave::Sine, 1.0);
    // Adding n to the seed gives each thud its own noise, and the cutoff rises from 1700 Hz at n =
    // 1 to 3700 Hz at n = 5.
    addNoise(b, 0, 0.06, percussive(0.001, 0.012), constant(1200 + 500 * n), kOff, 0xD00u + n, 0.6);
    return b;
}

Buf larvaScream() {
    // A small cartoon squeal that falls away.
    Buf b = silence(0.85);
    Curve pitch = [](double t) {
        // An exponential fall from 1150 to 440 Hz: halfway, at 0.35 s, it is at about 711 Hz, the
        // geometric mean. The min holds it at 440 Hz after 0.7 s, while the voice still sounds
        // until 0.8 s.
        double base = 1150 * std::pow(440.0 / 1150.0, std::min(t / 0.7, 1.0));
        // Vibrato of 4.5 percent either way, nine times a second.
        return base * (1 + 0.045 * std::sin(2 * M_PI * 9 * t));
    };
    addVoice(b, 0, 0.8, pitch, gate(0.03, 0.55, 0.2), Wave::Triangle, 0.6);
    // Follows the same curve slightly more than an octave up, vibrato included. The lambda holds a
    // reference to the local pitch, so it must not be kept beyond this function.
    addVoice(
        b, 0, 0.8, [&](double t) { return pitch(t) * 2.01; }, gate(0.03, 0.5, 0.2), Wave::Sine, 0.2);
    addNoise(b, 0, 0.8, gate(0.02, 0.5, 0.25), constant(4000), constant(1500), 0x5C4Eu, 0.08);
    // Filters the finished mix, so it has to come after the last layer is added.
    lowpass(b, 5000);
    return b;
}

Buf larvaStep() {
    Buf b = silence(0.09);
    addVoice(b, 0, 0.09, glide(950, 560, 0.04), percussive(0.001, 0.018), Wave::Sine, 0.9);
    addNoise(b, 0, 0.01, percussive(0.0005, 0.002), kOff, constant(3000), 0x57E9u, 0.4);
    return b;
}

Buf lifeChargeAll() {
    Buf b = silence(1.0);
    const double notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i)
        addVoice(b, i * 0.08, 0.6, constant(midiHz(notes[i])), percussive(0.002, 0.16), Wave::Bell, 0.45);
    // Six high pings run through notes 96, 100 and 104 twice. They start at 0.35 s, just after the
    // last bell at 4 x 0.08 = 0.32 s, and end by 0.9 s.
    for (int i = 0; i < 6; ++i)
        addVoice(b, 0.35 + i * 0.05, 0.3, constant(midiHz(96 + (i % 3) * 4)), percussive(0.001, 0.05),
                 Wave::Sine, 0.12);
    return b;
}

Buf lifeChargeOne() {
    Buf b = silence(0.5);
    addVoice(b, 0, 0.5, constant(midiHz(79)), percussive(0.002, 0.16), Wave::Bell, 0.7);
    addVoice(b, 0, 0.5, constant(midiHz(86)), percussive(0.002, 0.1), Wave::Sine, 0.2);
    return b;
}

Buf lifeDrop() {
    Buf b = silence(0.65);
    addVoice(b, 0, 0.2, constant(midiHz(76)), percussive(0.004, 0.08), Wave::Triangle, 0.6);
    // Starts 0.02 s before the first note's length runs out, so the two join without a gap.
    addVoice(b, 0.18, 0.45, glide(midiHz(69), midiHz(64), 0.4), percussive(0.004, 0.16), Wave::Triangle, 0.7);
    return b;
}

Buf lifeNotification() {
    Buf b = silence(0.55);
    addVoice(b, 0, 0.3, constant(midiHz(81)), percussive(0.002, 0.1), Wave::Bell, 0.6);
    addVoice(b, 0.12, 0.43, constant(midiHz(88)), percussive(0.002, 0.14), Wave::Bell, 0.6);
    return b;
}

Buf lifeWarning() {
    Buf b = silence(0.4);
    for (int i = 0; i < 2; ++i)
        addVoice(b, i * 0.19, 0.15, constant(233), gate(0.005, 0.11, 0.03), Wave::Square, 0.5);
    // Takes the edge off the square wave's upper harmonics; it runs once over both pulses.
    lowpass(b, 2200);
    return b;
}

Buf menuCapture() {
    Buf b = silence(0.2);
    addNoise(b, 0, 0.02, percussive(0.0005, 0.005), kOff, constant(1800), 0xCA9u, 0.9);
    addNoise(b, 0.07, 0.03, percussive(0.0005, 0.008), constant(6000), constant(900), 0xCAAu, 0.7);
    addVoice(b, 0.07, 0.05, constant(1800), percussive(0.001, 0.01), Wave::Sine, 0.2);
    return b;
}

Buf menuNext() {
    Buf b = silence(0.3);
    // Both cutoffs climb together, so the band of noise moves from 400-800 Hz up to 2500-5000 Hz
    // and keeps its width in octaves.
    addNoise(b, 0, 0.3, gate(0.08, 0.1, 0.12), glide(800, 5000, 0.28), glide(400, 2500, 0.28), 0x4E87u, 0.8);
    addVoice(b, 0, 0.28, glide(420, 900, 0.28), gate(0.05, 0.1, 0.12), Wave::Sine, 0.3);
    return b;
}

Buf menuSlide() {
    Buf b = silence(0.14);
    addNoise(b, 0, 0.14, gate(0.04, 0.03, 0.07), constant(3500), constant(900), 0x511Du, 1.0);
    return b;
}

Buf menuTouch() {
    Buf b = silence(0.08);
    addVoice(b, 0, 0.08, glide(900, 1500, 0.03), percussive(0.001, 0.022), Wave::Sine, 0.9);
    return b;
}

Buf scoreCounting() {
    Buf b = silence(0.05);
    addVoice(b, 0, 0.05, constant(2093), percussive(0.0008, 0.012), Wave::Square, 0.5);
    return b;
}

Buf spikeShow() {
    Buf b = silence(0.35);
    // The ratios to the lowest, about 1.58, 2.49 and 3.34, are not whole numbers, which makes the
    // ring metallic instead of a pitched note. Higher partials are quieter and die sooner: the
    // decay goes from 0.12 to 0.06 s.
    const double partials[] = {2100, 3320, 5230, 7010};
    for (int i = 0; i < 4; ++i)
        addVoice(b, 0.01, 0.34, constant(partials[i]), percussive(0.002, 0.12 - 0.02 * i), Wave::Sine,
                 0.4 / (i + 1));
    addNoise(b, 0, 0.08, percussive(0.003, 0.025), constant(9000), constant(3000), 0x591Eu, 0.4);
    return b;
}

Buf itemApply() {
    Buf b = silence(0.6);
    Curve tremolo = [](double t) {
        // A linear rise over 0.02 s, then an exponential decay. Both branches give 1 at 0.02 s, so
        // the envelope has no jump there to click.
        double env = t < 0.02 ? t / 0.02 : std::exp(-(t - 0.02) / 0.22);
        // The flutter swings between 0.4 and 1.0 of the envelope, 32 times a second.
        return env * (0.7 + 0.3 * std::sin(2 * M_PI * 32 * t));
    };
    addVoice(b, 0, 0.58, glide(180, 1700, 0.35), tremolo, Wave::Saw, 0.5);
    addNoise(b, 0, 0.5, percussive(0.005, 0.12), constant(8000), constant(2500), 0x2A9u, 0.25);
    lowpass(b, 7000);
    return b;
}

Buf itemFinish() {
    Buf b = silence(0.75);
    for (int i = 0; i < 4; ++i) {
        // Each sweep is another 1 percent of the base pitch higher and starts 0.03 s later, so the
        // four blur into one wide rising tone.
        double d = 1 + 0.01 * i;
        addVoice(b, i * 0.03, 0.7, glide(600 * d, 1800 * d, 0.5), gate(0.05, 0.25, 0.35), Wave::Sine, 0.25);
    }
    for (int i = 0; i < 5; ++i)
        addVoice(b, 0.2 + i * 0.07, 0.2, constant(midiHz(91 + i * 2)), percussive(0.001, 0.04), Wave::Sine,
                 0.15);
    return b;
}

Buf itemAlarm() {
    Buf b = silence(0.45);
    for (int i = 0; i < 2; ++i) {
        addVoice(b, i * 0.2, 0.15, constant(880), gate(0.004, 0.11, 0.03), Wave::Sine, 0.6);
        // Three times 880 Hz, the third harmonic, to brighten the plain sine.
        addVoice(b, i * 0.2, 0.15, constant(2640), gate(0.004, 0.1, 0.03), Wave::Sine, 0.15);
    }
    return b;
}

Buf itemBuy() {
    Buf b = silence(0.5);
    addVoice(b, 0, 0.08, constant(midiHz(83)), gate(0.002, 0.06, 0.015), Wave::Square, 0.45);
    addVoice(b, 0.075, 0.42, constant(midiHz(88)), percussive(0.002, 0.14), Wave::Square, 0.45);
    lowpass(b, 6000);
    return b;
}

// The one list of effect names: isKnownVoice and synthesise both read it, so a new effect needs
// just an entry here. It is built on the first call and never changed afterwards. The dropHit
// entries are lambdas because they must fix the argument n.
const std::map<std::string, std::function<Buf()>>& effectVoices() {
    static const std::map<std::string, std::function<Buf()>> table = {
        {"bombAlarm", bombAlarm},
        {"bombBurst", bombBurst},
        {"gameComplete", gameComplete},
        {"larvaCut", larvaCut},
        {"larvaDrop", larvaDrop},
        {"dropHit1", [] { return dropHit(1); }},
        {"dropHit2", [] { return dropHit(2); }},
        {"dropHit3", [] { return dropHit(3); }},
        {"dropHit4", [] { return dropHit(4); }},
        {"dropHit5", [] { return dropHit(5); }},
        {"larvaScream", larvaScream},
        {"larvaStep", larvaStep},
        {"lifeChargeAll", lifeChargeAll},
        {"lifeChargeOne", lifeChargeOne},
        {"lifeDrop", lifeDrop},
        {"lifeNotification", lifeNotification},
        {"lifeWarning", lifeWarning},
        {"menuCapture", menuCapture},
        {"menuNext", menuNext},
        {"menuSlide", menuSlide},
        {"menuTouch", menuTouch},
        {"scoreCounting", scoreCounting},
        {"spikeShow", spikeShow},
        {"itemApply", itemApply},
        {"itemFinish", itemFinish},
        {"itemAlarm", itemAlarm},
        {"itemBuy", itemBuy},
    };
    return table;
}

}  // namespace

// The music is tested by name because it is not in the effect table; synthesise makes the same
// exception.
bool isKnownVoice(const std::string& voice) {
    return voice == "bgmGame" || effectVoices().count(voice) != 0;
}

// An unknown name yields an empty Sound, not an error, so ask isKnownVoice first where the
// difference matters. The music returns early because makeMusic has already scaled both channels
// to its own peak. Effects fill only the left channel, and writeMp3 takes an empty right channel
// as mono.
Sound synthesise(const std::string& voice) {
    if (voice == "bgmGame") return makeMusic();
    auto it = effectVoices().find(voice);
    if (it == effectVoices().end()) return {};
    Sound s;
    s.left = it->second();
    master(s.left, kEffectPeak);
    return s;
}

}  // namespace snd
