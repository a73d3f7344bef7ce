// The game's music: a light 16-bar loop at 100 beats per minute (C major; mallet melody, soft pad,
// plucked bass, brushed percussion), gentle enough to sit under the effects at volume 0.3.
//
// Seamless looping: every voice is rendered on a circular timeline (tails that ring past the end are
// folded into the head), and the file starts and ends in the breath at the end of bar 16, where only
// fading tails remain. A decoder that honours the encoder's gapless tag loops the exact length; one that
// keeps LAME's delay and padding only lengthens that quiet breath by a few milliseconds.
#include <algorithm>
#include <cmath>

#include "content/sound/Synth.h"
#include "content/sound/Voices.h"

namespace snd {

namespace {

constexpr double kBeat = 0.6;  // 100 BPM
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 16;
constexpr double kTail = 4.0;    // rendered past the end, then folded into the head
constexpr double kRotate = 0.3;  // the file starts this long before bar 1 (inside the final breath)
constexpr double kMusicPeak = 0.8;

struct Chord {
    int root;      // bass note
    int tones[3];  // pad notes
};

constexpr Chord kC{36, {60, 64, 67}}, kAm{45, {57, 60, 64}}, kF{41, {57, 60, 65}}, kG{43, {55, 59, 62}},
    kEm{40, {55, 59, 64}};
const Chord* const kProgression[kBars] = {&kC, &kAm, &kF,  &kG,  &kC, &kAm, &kF, &kG,
                                          &kF, &kG,  &kEm, &kAm, &kF, &kG,  &kC, &kC};

struct Note {
    int bar;
    double eighth;  // start within the bar, in eighths
    int midi;
    double eighths;  // length
};

// The melody, bar by bar (bar 16 holds on beat 1 and then breathes).
const Note kMelody[] = {
    {0, 0, 76, 2},  {0, 2, 79, 2},  {0, 4, 81, 1},  {0, 5, 79, 1},  {0, 6, 76, 2},  {1, 0, 72, 2},
    {1, 2, 76, 2},  {1, 4, 74, 4},  {2, 0, 69, 2},  {2, 2, 72, 2},  {2, 4, 74, 1},  {2, 5, 72, 1},
    {2, 6, 69, 2},  {3, 0, 67, 2},  {3, 2, 71, 2},  {3, 4, 74, 4},  {4, 0, 76, 2},  {4, 2, 79, 2},
    {4, 4, 84, 2},  {4, 6, 81, 2},  {5, 0, 79, 2},  {5, 2, 76, 2},  {5, 4, 72, 4},  {6, 0, 74, 2},
    {6, 2, 76, 1},  {6, 3, 74, 1},  {6, 4, 72, 2},  {6, 6, 69, 2},  {7, 0, 71, 2},  {7, 2, 74, 2},
    {7, 4, 79, 4},  {8, 0, 81, 3},  {8, 3, 79, 1},  {8, 4, 77, 2},  {8, 6, 76, 2},  {9, 0, 74, 2},
    {9, 2, 79, 2},  {9, 4, 83, 4},  {10, 0, 79, 2}, {10, 2, 76, 2}, {10, 4, 71, 2}, {10, 6, 76, 2},
    {11, 0, 72, 3}, {11, 3, 74, 1}, {11, 4, 76, 4}, {12, 0, 77, 2}, {12, 2, 81, 2}, {12, 4, 84, 2},
    {12, 6, 81, 2}, {13, 0, 79, 2}, {13, 2, 77, 1}, {13, 3, 76, 1}, {13, 4, 74, 4}, {14, 0, 76, 2},
    {14, 2, 74, 2}, {14, 4, 72, 2}, {14, 6, 67, 2}, {15, 0, 72, 4},
};

// A stereo pair of mono tracks with a pan position per voice.
struct Stereo {
    std::vector<float> l, r;
    void voice(double start, double length, const Curve& f, const Curve& a, Wave w, double gain, double pan) {
        // pan: -1 left ... +1 right, equal-power.
        double angle = (pan + 1) * M_PI / 4;
        addVoice(l, start, length, f, a, w, gain * std::cos(angle));
        addVoice(r, start, length, f, a, w, gain * std::sin(angle));
    }
    void noise(double start, double length, const Curve& a, const Curve& lp, const Curve& hp, uint32_t seed,
               double gain, double pan) {
        double angle = (pan + 1) * M_PI / 4;
        addNoise(l, start, length, a, lp, hp, seed, gain * std::cos(angle));
        addNoise(r, start, length, a, lp, hp, seed, gain * std::sin(angle));
    }
};

}  // namespace

double musicSeconds() {
    return kBars * kBar;
}

Sound makeMusic() {
    const double loop = musicSeconds();
    const size_t loopSamples = static_cast<size_t>(std::llround(loop * kRate));
    Stereo pad{silence(loop + kTail), silence(loop + kTail)};
    Stereo mix{silence(loop + kTail), silence(loop + kTail)};

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = *kProgression[bar];
        const double t0 = bar * kBar;
        const bool last = bar == kBars - 1;
        // Pad: the chord held over the bar (the last bar lets go after beat 2).
        double hold = last ? 1.2 * kBeat : kBar - 0.2;
        for (int k = 0; k < 3; ++k) {
            double f = midiHz(c.tones[k]);
            pad.voice(t0, hold + 1.0, constant(f), gate(0.25, hold - 0.25, 0.7), Wave::Triangle, 0.05, -0.3);
            pad.voice(t0, hold + 1.0, constant(f * 1.004), gate(0.3, hold - 0.3, 0.7), Wave::Sine, 0.05, 0.3);
        }
        // Bass on beats 1 and 3 (only beat 1 in the last bar), a fifth as a pickup on beat 4 and a half.
        for (int beat : {0, 2}) {
            if (last && beat == 2) continue;
            double f = midiHz(c.root);
            mix.voice(t0 + beat * kBeat, 1.2, constant(f), percussive(0.008, 0.32), Wave::Triangle, 0.33, 0);
            mix.voice(t0 + beat * kBeat, 1.2, constant(f * 2), percussive(0.004, 0.12), Wave::Sine, 0.08, 0);
        }
        if (!last)
            mix.voice(t0 + 3.5 * kBeat, 0.5, constant(midiHz(c.root + 7)), percussive(0.006, 0.14),
                      Wave::Triangle, 0.18, 0);
        // Percussion: soft kick on 1 and 3, brush on 2 and 4, shaker on the off-beats.
        int beats = last ? 2 : 4;
        for (int beat = 0; beat < beats; ++beat) {
            double tb = t0 + beat * kBeat;
            if (beat % 2 == 0)
                mix.voice(tb, 0.3, glide(120, 46, 0.09), percussive(0.002, 0.1), Wave::Sine, 0.32, 0);
            else
                mix.noise(tb, 0.2, percussive(0.003, 0.045), constant(5000), constant(1200),
                          0x5A00u + bar * 4 + beat, 0.07, 0.1);
            mix.noise(tb + kBeat / 2, 0.1, percussive(0.002, 0.02), constant(12000), constant(6000),
                      0x5B00u + bar * 4 + beat, 0.05, beat % 2 ? 0.4 : -0.4);
        }
        // Bars 9-15: a quiet arpeggio of the chord on the left.
        if (bar >= 8 && !last) {
            for (int e = 0; e < 8; ++e) {
                int tone = c.tones[(e % 4 == 3) ? 1 : e % 3] + 12;
                mix.voice(t0 + e * kBeat / 2, 0.4, constant(midiHz(tone)), percussive(0.002, 0.1), Wave::Sine,
                          0.06, -0.55);
            }
        }
    }
    for (const Note& n : kMelody) {
        double t = n.bar * kBar + n.eighth * kBeat / 2;
        double len = n.eighths * kBeat / 2;
        double f = midiHz(n.midi);
        mix.voice(t, len + 0.8, constant(f), percussive(0.002, 0.18 + 0.06 * n.eighths), Wave::Bell, 0.22,
                  0.25);
        mix.voice(t, len + 0.3, constant(f * 4), percussive(0.001, 0.02), Wave::Sine, 0.03, 0.25);
    }
    lowpass(pad.l, 1600);
    lowpass(pad.r, 1600);

    // Fold the tails into the head, then rotate so the file begins in the final breath.
    Sound out;
    out.left.assign(loopSamples, 0.0f);
    out.right.assign(loopSamples, 0.0f);
    const size_t shift = static_cast<size_t>(std::llround((loop - kRotate) * kRate));
    for (size_t i = 0; i < pad.l.size(); ++i) {
        size_t at = (i % loopSamples + loopSamples - shift) % loopSamples;
        out.left[at] += pad.l[i] + mix.l[i];
        out.right[at] += pad.r[i] + mix.r[i];
    }
    // One gain for both channels keeps the balance; a short fade at each end makes the seam silent.
    double top = 0;
    for (size_t i = 0; i < loopSamples; ++i)
        top = std::max(
            {top, static_cast<double>(std::fabs(out.left[i])), static_cast<double>(std::fabs(out.right[i]))});
    const double k = top > 0 ? kMusicPeak / top : 0;
    const size_t fade = static_cast<size_t>(0.02 * kRate);
    for (size_t i = 0; i < loopSamples; ++i) {
        double g = k;
        if (i < fade) g *= static_cast<double>(i) / fade;
        if (i + fade >= loopSamples) g *= static_cast<double>(loopSamples - 1 - i) / fade;
        out.left[i] = static_cast<float>(out.left[i] * g);
        out.right[i] = static_cast<float>(out.right[i] * g);
    }
    return out;
}

}  // namespace snd
