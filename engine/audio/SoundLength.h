#pragma once
// How long an encoded sound plays once decoded, read from the file's own bytes before anything is decoded.
//
// An effect is decoded whole into memory at the mixer's rate, so its length, not its file size, is what it
// costs: a few kilobytes of WAV at 1 Hz or a silent MP3 of two hours take gigabytes. Three formats say their
// length without decoding:
//   - WAV (RIFF "WAVE"): the "fmt " chunk's rate, channels and bits per sample and the "data" chunk's size.
//     The bound is exact for PCM and an upper bound for the compressed codings, whose block headers hold
//     fewer samples than their bits would. The decoder allocates what a chunk says before reading it, so
//     every chunk up to the samples must lie inside the file.
//   - AIFF (IFF "FORM"): the "COMM" chunk's sample frames and rate (the whole hertz the decoder takes); the
//     "SSND" chunk must hold every sample the header says.
//   - MP3 (an MPEG 1 or 2 audio frame at the start, or right after ID3v2 tags): the frames themselves,
//   counted from the first
//     one, stepping over whole frames of the stream and searching byte by byte past anything else, as a
//     decoder resynchronises. A header that does not match the stream's first one, or that no frame follows,
//     is counted but not stepped over, so no frame hides inside it. The count stops as soon as it passes the
//     limit, so a long file is not read to its end.
// Other formats (Ogg, FLAC, modules, MIDI, VOC) do not say their length up front.
#include <cstddef>
#include <cstdint>

namespace eng {

class SoundLength {
public:
    enum class Status {
        /// The header says the length: `seconds` (for a file longer than the limit asked, a length past it).
        Measured,
        /// A format that does not say its length before it is decoded.
        Unmeasured,
        /// A WAV or AIFF whose header does not describe a sound it can be decoded to (no format chunk, no
        /// data chunk, a rate below 1 Hz, a chunk running past the end, fewer samples than declared).
        Unreadable,
    };

    struct Result {
        Status status = Status::Unmeasured;
        double seconds = 0.0;
    };

    /// The length of the encoded sound in `bytes`; a count of frames stops once it passes `limitSeconds`.
    static Result measure(const uint8_t* bytes, size_t size, double limitSeconds);

    SoundLength() = delete;

private:
    static Result measureWav(const uint8_t* bytes, size_t size);
    static Result measureAiff(const uint8_t* bytes, size_t size);
    static Result measureMp3(const uint8_t* bytes, size_t size, size_t start, double limitSeconds);
};

}  // namespace eng
