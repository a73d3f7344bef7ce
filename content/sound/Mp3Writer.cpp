/*
 * Sets up a LAME encoder, feeds it the samples block by block, appends each block's output to the
 * file, and finally goes back to fill in the info tag. Only the setup runs under a process-wide
 * lock; encoding uses the call's own encoder. Each failure sets the message and returns false,
 * with the encoder and file released by their owners.
 */
#include "content/sound/Mp3Writer.h"

#include <lame/lame.h>

#include <cstdio>
#include <memory>
#include <mutex>

#include "content/sound/Synth.h"

namespace snd {

namespace {

// LAME fills shared tables while it sets up an encoder; setting up two at once is not safe.
std::mutex& setupMutex() {
    static std::mutex m;
    return m;
}

struct LameDeleter {
    void operator()(lame_global_flags* g) const { lame_close(g); }
};
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

bool writeMp3(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
              int kbps, std::string* error) {
    const bool stereo = !right.empty();
    // The loop below counts by the left channel and reads the right at the same offsets, so a
    // shorter right channel would be read past its end.
    if (stereo && right.size() != left.size()) {
        *error = path + ": channels differ in length";
        return false;
    }
    // Declared outside the locked block so that the encoder outlives the lock.
    std::unique_ptr<lame_global_flags, LameDeleter> gfp;
    {
        std::lock_guard<std::mutex> lock(setupMutex());
        gfp.reset(lame_init());
        if (!gfp) {
            *error = "lame_init failed";
            return false;
        }
        lame_set_in_samplerate(gfp.get(), kRate);
        lame_set_out_samplerate(gfp.get(), kRate);
        lame_set_num_channels(gfp.get(), stereo ? 2 : 1);
        lame_set_mode(gfp.get(), stereo ? JOINT_STEREO : MONO);
        lame_set_brate(gfp.get(), kbps);
        lame_set_VBR(gfp.get(), vbr_off);
        lame_set_quality(gfp.get(), 5);
        // Makes LAME reserve the first frame, which lame_mp3_tags_fid fills at the end.
        lame_set_bWriteVbrTag(gfp.get(), 1);
        if (lame_init_params(gfp.get()) < 0) {
            *error = path + ": lame_init_params failed";
            return false;
        }
    }
    // Opened for reading too, as LAME reads the file's start when it places the tag.
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb+"));
    if (!file) {
        *error = "cannot write " + path;
        return false;
    }
    const size_t chunk = 8192;
    std::vector<unsigned char> mp3(chunk * 5 / 4 + 7200);
    for (size_t at = 0; at < left.size(); at += chunk) {
        int n = static_cast<int>(std::min(chunk, left.size() - at));
        const float* l = left.data() + at;
        const float* r = stereo ? right.data() + at : l;
        int bytes =
            lame_encode_buffer_ieee_float(gfp.get(), l, r, n, mp3.data(), static_cast<int>(mp3.size()));
        // Zero bytes is normal, since LAME holds samples back until a frame is full. The negative
        // test must come first, before the count is converted to an unsigned size.
        if (bytes < 0 || std::fwrite(mp3.data(), 1, bytes, file.get()) != static_cast<size_t>(bytes)) {
            *error = path + ": encoding failed";
            return false;
        }
    }
    int bytes = lame_encode_flush(gfp.get(), mp3.data(), static_cast<int>(mp3.size()));
    if (bytes < 0 || std::fwrite(mp3.data(), 1, bytes, file.get()) != static_cast<size_t>(bytes)) {
        *error = path + ": encoding failed";
        return false;
    }
    // The info tag (delay and padding) goes into the reserved first frame.
    lame_mp3_tags_fid(gfp.get(), file.get());
    // The deleter discards fclose's result, so a late write error has to be caught here.
    if (std::fflush(file.get()) != 0) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace snd
