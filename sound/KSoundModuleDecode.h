// Every call into DUMB that reads or renders a tracker module, each run through the decode
// guard (KSoundDecodeGuard::run): an arithmetic fault inside DUMB (0.9.3 divides by a song
// tempo of 0 when it plays such a module) fails that one call instead of ending the program.
#pragma once

#include <dumb.h>

namespace KSoundModuleDecode {

// Reads a module from a file image (DUMB copies what it needs) and plays it through once,
// silently, to where it first loops, as DUMB's own readers do to measure it. A module whose
// samples cannot be in the file (KSoundModuleScan), that cannot be read, or that faults
// while read or played through, gives none.
DUH *read(const unsigned char *image, unsigned long length);

// A 2-channel renderer at that order (dumb_it_start_at_order); none when DUMB cannot start
// there or faults.
DUH_SIGRENDERER *startAt(DUH *module, int order);

// duh_render of `frames` 16-bit signed stereo frames at `rate` frames a second into pcm.
// False when DUMB faulted: the renderer is then ended, and what this call wrote is not
// to be used.
bool render(DUH_SIGRENDERER *renderer, float rate, long frames, void *pcm);

}  // namespace KSoundModuleDecode
