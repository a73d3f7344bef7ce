#pragma once
// A 440 Hz sine tone encoded to MP3 with LAME: mono, 44.1 kHz, 64 kbit/s, with the header that tells the
// decoder the exact length (so the decoded tone is exactly `seconds` long and loops without a gap).
#include <vector>

namespace audiotest {

std::vector<unsigned char> encodeToneMp3(double seconds);

}  // namespace audiotest
