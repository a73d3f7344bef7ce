/*
 * Synthesises a sine as 16-bit samples, encodes it in one call and flushes the encoder's remainder
 * behind it. The length header goes in last, over the frame reserved at the front, so the flush
 * must come before it and lame_close() after it.
 */
#include "engine_audio/ToneMp3.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>

namespace audiotest {

std::vector<unsigned char> encodeToneMp3(double seconds) {
    constexpr int kRate = 44100;
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, 64);
    lame_set_quality(lame, 7);
    lame_set_bWriteVbrTag(lame, 1);  // the header that tells the decoder the exact length
    lame_init_params(lame);

    const int samples = static_cast<int>(std::lround(seconds * kRate));
    std::vector<short> pcm(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        pcm[static_cast<size_t>(i)] = static_cast<short>(6000.0 * std::sin(2.0 * M_PI * 440.0 * i / kRate));
    }
    // LAME's worst case for one encode call is 1.25 bytes per sample plus 7200; the rest is room
    // for the flush. For 0.1 s that is 4410 samples and 5512 + 7200 + 16384 = 29096 bytes.
    std::vector<unsigned char> mp3(static_cast<size_t>(samples) * 5 / 4 + 7200 + 16384);
    int written =
        lame_encode_buffer(lame, pcm.data(), pcm.data(), samples, mp3.data(), static_cast<int>(mp3.size()));
    written += lame_encode_flush(lame, mp3.data() + written, static_cast<int>(mp3.size()) - written);
    mp3.resize(static_cast<size_t>(std::max(written, 0)));
    // The encoder reserved the first frame for the header; fill it in now that the length is known.
    unsigned char header[2048];
    const size_t headerSize = lame_get_lametag_frame(lame, header, sizeof header);
    // LAME returns the size it needs when the buffer is too small, so a result above 2048 means
    // nothing was written to copy.
    if (headerSize > 0 && headerSize <= sizeof header && headerSize <= mp3.size()) {
        std::copy(header, header + headerSize, mp3.begin());
    }
    lame_close(lame);
    return mp3;
}

}  // namespace audiotest
