// The sounds of the game, each synthesised from code with fixed seeds (the same file on every build).
#pragma once

#include <string>
#include <vector>

namespace snd {

// A synthesised sound: mono effects fill left only; music fills both channels.
struct Sound {
    std::vector<float> left;
    std::vector<float> right;  // empty for mono
};

// True when the voice name is known.
bool isKnownVoice(const std::string& voice);
// Synthesises an effect voice (mono, mastered to one peak level) or the music (stereo loop).
Sound synthesise(const std::string& voice);

// The music loop: its length in samples is a whole number of bars, and both ends fade to silence so
// the seam stays inaudible even where a decoder keeps the encoder's delay and padding.
Sound makeMusic();
// Length of the music loop in seconds.
double musicSeconds();

}  // namespace snd
