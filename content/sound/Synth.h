// Small synthesis toolkit of the sound generator: oscillators with a phase that follows a frequency
// curve, envelopes, noise and filters, all writing into float buffers at 44.1 kHz.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace snd {

inline constexpr int kRate = 44100;

using Curve = std::function<double(double t)>;  // t in seconds from the start of the voice

enum class Wave { Sine, Triangle, Square, Saw, Bell };

// A constant curve.
Curve constant(double v);
// Exponential glide from a to b over the given seconds, then held.
Curve glide(double a, double b, double seconds);
// Percussive envelope: linear attack, exponential decay with the time constant tau.
Curve percussive(double attack, double tau);
// Attack, hold at 1, release to 0 over the given seconds (total = attack + hold + release).
Curve gate(double attack, double hold, double release);

// Fixed-seed white noise in [-1, 1].
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    double next();

private:
    uint32_t state_;
};

// Adds an oscillator to out (mono) from start for length seconds, with frequency and amplitude curves.
void addVoice(std::vector<float>& out, double start, double length, const Curve& freq, const Curve& amp,
              Wave wave, double gain);
// Adds filtered noise: lowpass and highpass cutoffs follow curves (Hz; 0 disables that filter).
void addNoise(std::vector<float>& out, double start, double length, const Curve& amp, const Curve& lowpass,
              const Curve& highpass, uint32_t seed, double gain);

// A resonant two-pole lowpass run over the whole buffer (cutoff in Hz).
void lowpass(std::vector<float>& buf, double cutoff, double q = 0.707);

// Scales so the largest sample magnitude is peak; short fades at both ends keep the edges click-free.
void master(std::vector<float>& buf, double peak, double fadeInSeconds = 0.001,
            double fadeOutSeconds = 0.004);

// A buffer of the given length in seconds.
std::vector<float> silence(double seconds);

// Frequency of a MIDI note number.
double midiHz(double note);

}  // namespace snd
