/*
 * Builds mono sounds by adding sample streams into a float buffer. A buffer sized by silence takes
 * voices and noise, which add to what is there and drop samples past its end, so it must be long
 * enough beforehand. Curves are evaluated per sample with time counted from the voice's own start.
 * Filtering the whole buffer changes its peak, so master belongs last.
 */
#include "content/sound/Synth.h"

#include <algorithm>
#include <cmath>

namespace snd {

Curve constant(double v) {
    return [v](double) { return v; };
}

// Moves by equal ratios, so pitch glides evenly: from 440 to 880 the halfway value is about 622,
// not 660. Both ends must be nonzero and of the same sign.
Curve glide(double a, double b, double seconds) {
    return [=](double t) {
        double k = std::clamp(t / seconds, 0.0, 1.0);
        return a * std::pow(b / a, k);
    };
}

// An attack of 0 skips the division and starts at 1. One tau after the attack the level is about
// 0.37; it never ends by itself, so the voice length cuts it.
Curve percussive(double attack, double tau) {
    return [=](double t) {
        if (t < attack) return t / attack;
        return std::exp(-(t - attack) / tau);
    };
}

Curve gate(double attack, double hold, double release) {
    return [=](double t) {
        if (t < attack) return t / attack;
        if (t < attack + hold) return 1.0;
        // With attack 0.01, hold 0.1 and release 0.05, t = 0.135 gives r = 0.5 and a level of 0.5.
        double r = (t - attack - hold) / release;
        return r >= 1 ? 0.0 : 1 - r;
    };
}

// A xorshift step maps 0 to 0 forever, which is why the constructor replaces a zero seed. Dividing
// by the largest 32-bit value spreads the state over -1 to 1.
double Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return (state_ / 4294967295.0) * 2 - 1;
}

namespace {

double waveAt(Wave w, double phase) {
    double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(2 * M_PI * p);
        case Wave::Triangle:
            return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        case Wave::Square:
            // A rounded square: bright enough for beeps without harsh aliasing.
            return std::tanh(4 * std::sin(2 * M_PI * p)) * 0.8;
        case Wave::Saw: {
            double s = 0;
            // Stopping at eight harmonics keeps the highest one below half the sample rate for
            // pitches up to about 2756 Hz.
            for (int k = 1; k <= 8; ++k) s += std::sin(2 * M_PI * p * k) / k;
            return s * 0.55;
        }
        case Wave::Bell:
            return 0.7 * std::sin(2 * M_PI * p) + 0.2 * std::sin(2 * M_PI * p * 2.76) +
                   0.1 * std::sin(2 * M_PI * p * 5.4);
    }
    return 0;
}

}  // namespace

void addVoice(std::vector<float>& out, double start, double length, const Curve& freq, const Curve& amp,
              Wave wave, double gain) {
    // A negative start is moved to 0, which shifts the voice instead of trimming its beginning.
    size_t first = static_cast<size_t>(std::max(0.0, start) * kRate);
    size_t count = static_cast<size_t>(length * kRate);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        out[first + i] += static_cast<float>(gain * amp(t) * waveAt(wave, phase));
        // Summing the frequency step by step keeps the waveform continuous while the pitch
        // changes; computing freq(t) * t would make the phase jump.
        phase += freq(t) / kRate;
    }
}

void addNoise(std::vector<float>& out, double start, double length, const Curve& amp, const Curve& lowCut,
              const Curve& highCut, uint32_t seed, double gain) {
    Noise noise(seed);
    size_t first = static_cast<size_t>(std::max(0.0, start) * kRate);
    size_t count = static_cast<size_t>(length * kRate);
    double lp1 = 0, lp2 = 0, hpState = 0, hpPrev = 0;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double x = noise.next();
        double lc = lowCut(t);
        // Two equal one-pole stages in series give a steeper slope than one. A cutoff of 1000 Hz
        // gives a of about 0.133.
        if (lc > 0) {
            double a = 1 - std::exp(-2 * M_PI * lc / kRate);
            lp1 += a * (x - lp1);
            lp2 += a * (lp1 - lp2);
            x = lp2;
        }
        double hc = highCut(t);
        if (hc > 0) {
            double a = std::exp(-2 * M_PI * hc / kRate);
            hpState = a * (hpState + x - hpPrev);
            hpPrev = x;
            x = hpState;
        }
        out[first + i] += static_cast<float>(gain * amp(t) * x);
    }
}

// The coefficients sum to a gain of 1 at 0 Hz, so slow content keeps its level; a larger q raises
// the response around the cutoff.
void lowpass(std::vector<float>& buf, double cutoff, double q) {
    double w = 2 * M_PI * cutoff / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    double b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2, a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& s : buf) {
        double x = s;
        double y = (b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        s = static_cast<float>(y);
    }
}

void master(std::vector<float>& buf, double peak, double fadeIn, double fadeOut) {
    double top = 0;
    for (float s : buf) top = std::max(top, static_cast<double>(std::fabs(s)));
    // A silent or empty buffer gets a factor of 0 instead of a division by zero.
    double k = top > 0 ? peak / top : 0;
    size_t in = static_cast<size_t>(fadeIn * kRate), out = static_cast<size_t>(fadeOut * kRate);
    for (size_t i = 0; i < buf.size(); ++i) {
        double g = k;
        if (i < in) g *= static_cast<double>(i) / in;
        // The last sample gets exactly 0. The gain was taken before the fades, so a peak inside a
        // fade ends up below the requested level.
        if (i + out >= buf.size() && out > 0) g *= static_cast<double>(buf.size() - 1 - i) / out;
        buf[i] = static_cast<float>(buf[i] * g);
    }
}

std::vector<float> silence(double seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}

double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

}  // namespace snd
