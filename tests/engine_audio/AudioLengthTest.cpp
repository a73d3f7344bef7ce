// Effects are decoded whole, so one that would play too long is refused before it costs its memory; the
// music track streams and may be of any length. The sounds are made here: WAV and AIFF headers written byte
// by byte, MP3 tones encoded with LAME, and MPEG frames whose headers alone matter to the length.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SoundLength.h"
#include "engine_audio/AudioTestSupport.h"
#include "support/LogCapture.h"

namespace {

using eng::AudioEngine;
using eng::SoundLength;
using namespace audiotest;

constexpr int kInvalid = AudioEngine::INVALID_AUDIO_ID;

void putLe(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putBe(std::string& s, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A WAV of `dataBytes` bytes of silence; `declared` overrides the data chunk's size when not 0.
std::string wav(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t dataBytes, uint16_t coding = 1,
                uint32_t declared = 0) {
    std::string s = "RIFF";
    putLe(s, 36 + dataBytes, 4);
    s += "WAVEfmt ";
    putLe(s, 16, 4);
    putLe(s, coding, 2);
    putLe(s, channels, 2);
    putLe(s, rate, 4);
    putLe(s, rate * channels * bits / 8, 4);
    putLe(s, channels * bits / 8, 2);
    putLe(s, bits, 2);
    s += "data";
    putLe(s, declared ? declared : dataBytes, 4);
    s.append(dataBytes, bits == 8 ? '\x80' : '\0');
    return s;
}

// An AIFF of `frames` 8-bit mono sample frames at a whole `rate` (below 2^31).
std::string aiff(uint32_t rate, uint32_t frames) {
    std::string comm = "COMM";
    putBe(comm, 18, 4);
    putBe(comm, 1, 2);
    putBe(comm, frames, 4);
    putBe(comm, 8, 2);
    int exponent = 31;
    while (exponent > 0 && !(rate >> exponent)) --exponent;
    putBe(comm, 16383 + exponent, 2);
    putBe(comm, rate << (31 - exponent), 4);
    putBe(comm, 0, 4);
    std::string ssnd = "SSND";
    putBe(ssnd, 8 + frames, 4);
    putBe(ssnd, 0, 4);  // offset
    putBe(ssnd, 0, 4);  // block size
    ssnd.append(frames, '\0');
    std::string s = "FORM";
    putBe(s, static_cast<uint32_t>(4 + comm.size() + ssnd.size()), 4);
    return s + "AIFF" + comm + ssnd;
}

// An MPEG frame header followed by zeros to the frame's length: MPEG 2 layer III at 8 kbit/s and 16 kHz,
// 36 bytes holding 36 ms.
std::string slowFrame() {
    std::string f = "\xFF\xF3\x18\xC4";
    f.append(32, '\0');
    return f;
}

// An MPEG 1 layer I frame at 448 kbit/s and 32 kHz: 672 bytes holding 12 ms, its body free for others.
std::string wideFrameHeader() {
    return "\xFF\xFF\xE8\xC4";
}

std::string repeat(const std::string& piece, size_t times) {
    std::string s;
    for (size_t i = 0; i < times; ++i) s += piece;
    return s;
}

// An ID3v2 tag of `headers` * 4 bytes of frame headers: the tag must be stepped over, not searched.
std::string id3Tag(size_t headers) {
    const size_t bodyBytes = headers * 4;
    std::string s = "ID3\x04";
    s.push_back('\0');
    s.push_back('\0');
    for (int shift : {21, 14, 7, 0}) s.push_back(static_cast<char>((bodyBytes >> shift) & 0x7F));
    return s + repeat(wideFrameHeader(), headers);
}

std::string readFile(const std::string& path) {
    std::string bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    char buffer[4096];
    size_t got;
    while (f && (got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, got);
    if (f) std::fclose(f);
    return bytes;
}

SoundLength::Result measure(const std::string& bytes, double limit = 1e9) {
    return SoundLength::measure(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), limit);
}

TEST(SoundLengthTest, HeadersTellTheDecodedLength) {
    struct Case {
        const char* what;
        std::string bytes;
        SoundLength::Status status;
        double seconds;
    };
    const std::string frames100 = repeat(slowFrame(), 100);
    // A frame whose header the stream's first does not match is counted but not stepped over: the frames
    // inside its body are counted too.
    const std::string hidden = slowFrame() + wideFrameHeader() + repeat(slowFrame(), 9);
    // A frame of the stream that no frame follows is not stepped over either: a decoder losing its place
    // there searches inside it. Its header says 720 bytes at 160 kbit/s.
    const std::string unfollowed = slowFrame() + "\xFF\xF3\xE8\xC4" + repeat(slowFrame(), 9) +
                                   std::string(720 - 4 - 9 * 36 + 10, '\x11');
    // MPEG 2.5 (8 kHz here), which the mixer does not take for an MP3.
    std::string mpeg25 = slowFrame();
    mpeg25[1] = '\xE3';
    const std::vector<Case> cases = {
        {"PCM WAV, 16-bit stereo", wav(1000, 2, 16, 8000), SoundLength::Status::Measured, 2.0},
        {"a WAV at 1 Hz", wav(1, 1, 8, 20000), SoundLength::Status::Measured, 20000.0},
        {"a WAV whose data chunk claims more than the file holds", wav(8000, 1, 8, 16, 1, 0xFFFFFFF0u),
         SoundLength::Status::Unreadable, 0.0},
        {"a WAV whose format chunk claims more than the file holds",
         [] {
             std::string w = wav(8000, 1, 8, 16);
             w[16] = '\xFF';
             w[19] = '\x7F';
             return w;
         }(),
         SoundLength::Status::Unreadable, 0.0},
        {"4-bit ADPCM counts as 4 bits a sample at most", wav(8000, 1, 4, 4000, 0x11),
         SoundLength::Status::Measured, 1.0},
        {"a WAV naming no bits counts one bit a sample", wav(8000, 1, 0, 1000), SoundLength::Status::Measured,
         1.0},
        {"a WAV at 0 Hz", wav(0, 1, 8, 100), SoundLength::Status::Unreadable, 0.0},
        {"a WAV without its data chunk", wav(8000, 1, 8, 0).substr(0, 36), SoundLength::Status::Unreadable,
         0.0},
        {"AIFF", aiff(8000, 4000), SoundLength::Status::Measured, 0.5},
        {"an AIFF at 1 Hz", aiff(1, 5000), SoundLength::Status::Measured, 5000.0},
        {"an AIFF without all the samples it declares", aiff(8000, 800).substr(0, 793),
         SoundLength::Status::Unreadable, 0.0},
        {"an AIFF of no samples", aiff(8000, 0), SoundLength::Status::Unreadable, 0.0},
        {"MP3 frames", frames100, SoundLength::Status::Measured, 3.6},
        {"MP3 frames behind a tag", id3Tag(75) + frames100, SoundLength::Status::Measured, 3.6},
        {"MP3 frames past garbage", slowFrame() + std::string(999, '\x11') + repeat(slowFrame(), 99),
         SoundLength::Status::Measured, 3.6},
        {"MP3 frames inside another layer's frame", hidden, SoundLength::Status::Measured, 0.36 + 0.012},
        {"MP3 frames inside a frame nothing follows", unfollowed, SoundLength::Status::Measured, 11 * 0.036},
        {"MPEG 2.5 frames", repeat(mpeg25, 10), SoundLength::Status::Unmeasured, 0.0},
        {"MP3 frames after garbage at the start", "\x11" + frames100, SoundLength::Status::Unmeasured, 0.0},
        {"not a format that says its length", "OggS" + std::string(100, '\0'),
         SoundLength::Status::Unmeasured, 0.0},
    };
    for (const Case& c : cases) {
        const SoundLength::Result r = measure(c.bytes);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_NEAR(r.seconds, c.seconds, 1e-6 * (1 + c.seconds)) << c.what;
    }
}

TEST(SoundLengthTest, AFrameCountStopsOnceItPassesTheLimit) {
    const SoundLength::Result r = measure(repeat(slowFrame(), 100000), 30.0);  // two hours of frames
    EXPECT_EQ(r.status, SoundLength::Status::Measured);
    EXPECT_GT(r.seconds, 30.0);
    EXPECT_LT(r.seconds, 30.1);
}

class AudioLengthTest : public ::testing::Test {
protected:
    void SetUp() override { AudioEngine::stopAll(); }
    void TearDown() override { AudioEngine::uncacheAll(); }
};

TEST_F(AudioLengthTest, AnEffectLongerThanThirtySecondsIsRefusedWithALine) {
    struct Case {
        const char* what;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"a WAV at 1 Hz", writeFile("slow.wav", wav(1, 1, 8, 64))},
        {"a 16-bit stereo WAV of 31 s", writeFile("long.wav", wav(1000, 2, 16, 31 * 4000))},
        {"an AIFF at 1 Hz", writeFile("slow.aiff", aiff(1, 64))},
        {"an MP3 of 31 s", tone("long31.mp3", 31.0)},
        {"an MP3 of 31 s behind a tag, named .wav",
         writeFile("disguised.wav", id3Tag(16) + readFile(tone("long31.mp3", 31.0)))},
    };
    wtest::LogCapture logs;
    for (const Case& c : cases) {
        logs.lines.clear();
        EXPECT_FALSE(AudioEngine::preload(c.file)) << c.what;
        EXPECT_EQ(AudioEngine::play2d(c.file), kInvalid) << c.what;
        EXPECT_TRUE(logs.contains("longer than the 30 s an effect may take")) << c.what;
    }
}

// A file whose header does not describe the sound, or of a format that does not say its length up front
// (whose decoded size nothing bounds), is refused before it is decoded. The mixer reads an AIFF's samples
// in one go, and loses its buffer when the file holds fewer.
TEST_F(AudioLengthTest, DamagedEffectsAndFormatsOfUnknownLengthAreRefusedBeforeDecoding) {
    struct Case {
        const char* what;
        std::string file;
        const char* logged;
    };
    const char* unknown = "an effect is a WAV, AIFF or MP3 file, whose length is known before it is decoded";
    std::string mpeg25 = repeat(slowFrame(), 100);
    for (size_t at = 1; at < mpeg25.size(); at += 36) mpeg25[at] = '\xE3';
    const std::vector<Case> cases = {
        {"an AIFF without all its samples", writeFile("cut.aiff", aiff(8000, 800).substr(0, 793)),
         "its header is damaged"},
        {"a WAV without its data chunk", writeFile("nodata.wav", wav(8000, 1, 8, 0).substr(0, 36)),
         "its header is damaged"},
        // The decoder allocated the four gigabytes (at 721 MHz, six seconds) before reading them.
        {"a WAV whose data chunk claims four gigabytes",
         writeFile("claims.wav", wav(721428288, 1, 8, 64, 1, 0xFFFF0320u)), "its header is damaged"},
        {"Ogg", writeFile("effect.ogg", "OggS" + std::string(200, '\0')), unknown},
        {"FLAC", writeFile("effect.flac", "fLaC" + std::string(200, '\0')), unknown},
        {"a module", writeFile("effect.mod", std::string(1080, '\0') + "M.K." + std::string(2000, '\0')),
         unknown},
        {"MPEG 2.5", writeFile("mpeg25.mp3", mpeg25), unknown},
    };
    wtest::LogCapture logs;
    for (const Case& c : cases) {
        logs.lines.clear();
        EXPECT_FALSE(AudioEngine::preload(c.file)) << c.what;
        EXPECT_TRUE(logs.contains("cannot decode \"" + c.file + "\": " + c.logged)) << c.what;
    }
}

TEST_F(AudioLengthTest, EffectsWithinTheLimitAndLongMusicStillPlay) {
    const std::vector<std::string> effects = {writeFile("short.wav", wav(8000, 1, 8, 16000)),
                                              writeFile("short.aiff", aiff(8000, 8000)),
                                              tone("long29.mp3", 29.0)};
    for (const std::string& file : effects) {
        EXPECT_TRUE(AudioEngine::preload(file)) << file;
        const int id = AudioEngine::play2d(file);
        EXPECT_NE(id, kInvalid) << file;
        AudioEngine::stop(id);
    }
    const std::string track = tone("track40.mp3", 40.0);
    EXPECT_TRUE(AudioEngine::preloadMusic(track));
    const int music = AudioEngine::playMusic(track);
    EXPECT_NE(music, kInvalid);
    EXPECT_EQ(AudioEngine::getState(music), eng::AudioState::PLAYING);
}

}  // namespace
