#pragma once
// Which of SDL's audio drivers to try when nobody names one.
//
// SDL tries its drivers in turn. On a machine without a sound card, ALSA's library prints a screen of
// errors to stderr before it gives up; the choice leaves ALSA out there, so that the fall back to silence
// is quiet.

namespace eng {

/// When neither SDL_AUDIODRIVER nor the hint names a driver, sets the hint to the drivers that can play
/// here, in SDL's order: without the silent and file drivers, and without ALSA (and sndio, which plays
/// through it) when the machine has no ALSA card and no ALSA configuration of its own. Does nothing when a
/// driver is named. False when no driver is left to try.
bool chooseAudioDriversQuietly();

}  // namespace eng
