// Encodes float PCM to an MP3 file with LAME, with the info tag that gapless decoders use to drop the
// encoder's delay and padding.
#pragma once

#include <string>
#include <vector>

namespace snd {

// Writes left (and right, when not empty) at 44.1 kHz to path at the given bit rate (kbit/s, constant).
// False with a message on failure.
bool writeMp3(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
              int kbps, std::string* error);

}  // namespace snd
