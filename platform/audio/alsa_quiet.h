// ALSA reports every step of a device it fails to open on standard error, and SDL's audio
// asks ALSA for one when no sound server answers. The sound device says in one line of its
// own that the game runs silent; ALSA's lines are sent nowhere.
#pragma once

namespace platform {

// Sends ALSA's error reports nowhere, for the rest of the process (when ALSA is there).
void silenceAlsaErrors();

}  // namespace platform
