#pragma once
// Sounds for the audio tests, made when a test asks for them: sine tones encoded to MP3 with LAME (with the
// gapless header, so a decoded tone is exactly as long as asked) and a few broken files, all in a scratch
// folder of the test process that is removed when the tests end.
#include <functional>
#include <string>

namespace audiotest {

/// The scratch folder of this test process, with a trailing '/'.
const std::string& scratchDir();

/// Writes a mono 44.1 kHz MP3 tone of `seconds` at `name` inside the scratch folder (once per name) and
/// returns its full path.
std::string tone(const std::string& name, double seconds);

/// Writes `bytes` as the file `name` inside the scratch folder and returns its full path.
std::string writeFile(const std::string& name, const std::string& bytes);

/// Polls `done` until it holds or `seconds` of real time pass; the mixer runs on its own thread, so the
/// end of a sound is waited for, never timed.
bool waitFor(const std::function<bool()>& done, double seconds = 10.0);

/// Lets the mixer's thread run for about `seconds`.
void sleepFor(double seconds);

}  // namespace audiotest
