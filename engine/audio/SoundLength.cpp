#include "engine/audio/SoundLength.h"

#include <algorithm>
#include <cstring>

namespace eng {
namespace {

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The whole part of an 80-bit IEEE extended number (AIFF's sample rate); 0 for one below 1, negative or
// too large to be a rate.
uint32_t extendedWholePart(const uint8_t* p) {
    if (p[0] & 0x80) return 0;
    const int exponent = ((p[0] & 0x7F) << 8 | p[1]) - 16383;
    if (exponent < 0 || exponent > 31) return 0;
    const uint64_t mantissa = uint64_t(be32(p + 2)) << 32 | be32(p + 6);
    return static_cast<uint32_t>(mantissa >> (63 - exponent));
}

bool startsWith(const uint8_t* bytes, size_t size, const char* magic, size_t at = 0) {
    const size_t n = std::strlen(magic);
    return size >= at + n && std::memcmp(bytes + at, magic, n) == 0;
}

// One MPEG audio frame header (layers I to III of MPEG 1, 2 and 2.5).
struct MpegFrame {
    int version = 0;  // 0 MPEG 2.5, 2 MPEG 2, 3 MPEG 1 (the header's own code)
    int layer = 0;    // 1 to 3
    uint32_t rate = 0;
    uint32_t samples = 0;  // per frame
    size_t length = 0;     // bytes, header included; 0 for a free-format frame

    bool sameStream(const MpegFrame& other) const {
        return version == other.version && layer == other.layer && rate == other.rate;
    }
};

bool readMpegFrame(const uint8_t* p, MpegFrame& frame) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int version = (p[1] >> 3) & 3;
    const int layerCode = (p[1] >> 1) & 3;
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layerCode == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
    static const uint16_t kBitrates[2][3][15] = {
        // MPEG 1: layers I, II, III (kbit/s)
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        // MPEG 2 and 2.5
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const uint32_t kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    frame.version = version;
    frame.layer = 4 - layerCode;
    frame.rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const uint32_t bitrate = uint32_t(kBitrates[mpeg1 ? 0 : 1][frame.layer - 1][bitrateIndex]) * 1000;
    const uint32_t padding = (p[2] >> 1) & 1;
    if (frame.layer == 1) {
        frame.samples = 384;
        frame.length = (12 * bitrate / frame.rate + padding) * 4;
    } else {
        frame.samples = frame.layer == 3 && !mpeg1 ? 576 : 1152;
        frame.length = frame.samples / 8 * bitrate / frame.rate + padding;
    }
    if (bitrate == 0) frame.length = 0;
    return true;
}

// Where the audio of an MP3 begins: past the ID3v2 tags at its start.
size_t skipId3Tags(const uint8_t* bytes, size_t size) {
    size_t at = 0;
    while (size - at >= 10 && std::memcmp(bytes + at, "ID3", 3) == 0) {
        const uint8_t* s = bytes + at + 6;
        if ((s[0] | s[1] | s[2] | s[3]) & 0x80) break;  // not a tag size: leave it to the frame search
        size_t length = 10 + (size_t(s[0]) << 21 | size_t(s[1]) << 14 | size_t(s[2]) << 7 | size_t(s[3]));
        if (bytes[at + 5] & 0x10) length += 10;  // footer
        if (length > size - at) return size;
        at += length;
    }
    return at;
}

}  // namespace

SoundLength::Result SoundLength::measure(const uint8_t* bytes, size_t size, double limitSeconds) {
    if (!bytes || size < 4) return {};
    if (startsWith(bytes, size, "RIFF") || startsWith(bytes, size, "WAVE")) return measureWav(bytes, size);
    if (startsWith(bytes, size, "FORM")) return measureAiff(bytes, size);
    // An MP3 as the mixer tells one: an MPEG 1 or 2 frame right at the start or right after the ID3v2 tags.
    // Anything else it takes for a module, whose length no header says.
    const size_t audio = skipId3Tags(bytes, size);
    MpegFrame first;
    if (size - audio >= 4 && readMpegFrame(bytes + audio, first) && first.version != 0)
        return measureMp3(bytes, size, audio, limitSeconds);
    return {};
}

SoundLength::Result SoundLength::measureWav(const uint8_t* bytes, size_t size) {
    Result unreadable{Status::Unreadable, 0.0};
    if (!startsWith(bytes, size, "RIFF") || !startsWith(bytes, size, "WAVE", 8)) return unreadable;
    uint32_t rate = 0, channels = 0, bits = 0;
    bool haveFormat = false;
    uint64_t dataBytes = 0;
    bool haveData = false;
    // Chunks: a four-byte name, a little-endian size, the body padded to an even length. The decoder
    // allocates what a chunk it reads says before it reads it, so every chunk up to the samples must lie
    // inside the file.
    for (size_t at = 12; !(haveFormat && haveData);) {
        if (size - at < 8) return unreadable;
        const uint32_t length = le32(bytes + at + 4);
        if (uint64_t(length) > size - at - 8) return unreadable;
        if (!haveFormat && startsWith(bytes, size, "fmt ", at) && length >= 16) {
            channels = le16(bytes + at + 10);
            rate = le32(bytes + at + 12);
            bits = le16(bytes + at + 22);
            haveFormat = true;
        } else if (!haveData && startsWith(bytes, size, "data", at)) {
            dataBytes = length;
            haveData = true;
        }
        const uint64_t next = uint64_t(at) + 8 + length + (length & 1);
        at = static_cast<size_t>(std::min<uint64_t>(next, size));
    }
    if (rate == 0) return unreadable;
    // Every sample takes at least the declared bits (a coding that stores fewer only shortens the sound);
    // a header naming none is counted as one bit a sample, the longest it could be. Both factors are 16-bit,
    // so the product stays far inside 64 bits.
    const uint64_t bitsPerFrame = uint64_t(bits ? bits : 1) * (channels ? channels : 1);
    const uint64_t frames = dataBytes * 8 / bitsPerFrame;
    return {Status::Measured, static_cast<double>(frames) / rate};
}

SoundLength::Result SoundLength::measureAiff(const uint8_t* bytes, size_t size) {
    Result unreadable{Status::Unreadable, 0.0};
    if (!startsWith(bytes, size, "AIFF", 8) && !startsWith(bytes, size, "AIFC", 8)) return unreadable;
    // Chunks: a four-byte name, a big-endian size, the body padded to an even length. "COMM" holds the
    // channels (2 bytes), the sample frames (4), the sample size in bits (2) and the rate (10); "SSND" an
    // offset (4) and a block size (4) before the samples.
    uint32_t channels = 0, frames = 0, bits = 0, rate = 0;
    bool haveFormat = false;
    uint64_t samplesAt = 0;
    bool haveSamples = false;
    for (size_t at = 12; size - at >= 8 && !(haveFormat && haveSamples);) {
        const uint32_t length = be32(bytes + at + 4);
        if (!haveFormat && startsWith(bytes, size, "COMM", at) && length >= 18 && size - at - 8 >= 18) {
            channels = static_cast<uint32_t>(bytes[at + 8] << 8 | bytes[at + 9]);
            frames = be32(bytes + at + 10);
            bits = static_cast<uint32_t>(bytes[at + 14] << 8 | bytes[at + 15]);
            rate = extendedWholePart(bytes + at + 16);
            haveFormat = true;
        } else if (!haveSamples && startsWith(bytes, size, "SSND", at) && size - at - 8 >= 8) {
            samplesAt = uint64_t(at) + 16 + be32(bytes + at + 8);
            haveSamples = true;
        }
        const uint64_t next = uint64_t(at) + 8 + length + (length & 1);
        if (next > size) break;
        at = static_cast<size_t>(next);
    }
    if (!haveFormat || !haveSamples || rate == 0) return unreadable;
    // The decoder reads channels * frames * whole bytes a sample from the samples' start in one go; a file
    // that does not hold them all, or a header by which they are none, is damaged (and the decoder would
    // lose the buffer it read them into).
    const uint64_t sampleBytes = uint64_t(channels) * frames * (bits / 8);
    if (sampleBytes == 0 || samplesAt > size || sampleBytes > size - samplesAt) return unreadable;
    return {Status::Measured, static_cast<double>(frames) / rate};
}

SoundLength::Result SoundLength::measureMp3(const uint8_t* bytes, size_t size, size_t start,
                                            double limitSeconds) {
    double seconds = 0.0;
    MpegFrame stream, frame;
    bool haveStream = false;
    for (size_t at = start; at <= size && size - at >= 4;) {
        if (!readMpegFrame(bytes + at, frame)) {
            ++at;
            continue;
        }
        seconds += static_cast<double>(frame.samples) / frame.rate;
        if (seconds > limitSeconds) break;
        if (!haveStream) {
            stream = frame;
            haveStream = true;
        }
        // A frame of the stream is stepped over when the next one follows it (or the file ends there);
        // otherwise a decoder would lose its place and search inside it, and so does the count.
        MpegFrame next;
        const bool followed = frame.length > 0 && frame.length <= size - at &&
                              (frame.length == size - at || (size - at - frame.length >= 4 &&
                                                             readMpegFrame(bytes + at + frame.length, next)));
        at += followed && frame.sameStream(stream) ? frame.length : 1;
    }
    return {Status::Measured, seconds};
}

}  // namespace eng
