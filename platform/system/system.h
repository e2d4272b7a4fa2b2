// The process and its surroundings: the executable's path, the user's documents folder,
// the clocks, the local date and the shell's "open".
#pragma once

#include <cstddef>

#include "wintypes.h"

namespace platform {

// The executable's full path into buf (size bytes), cut to size - 1 characters and always
// ended by a zero byte. Returns the length written; 0 when the path cannot be had.
std::size_t getModuleFileName(char *buf, std::size_t size);

// The user's documents folder (XDG_DOCUMENTS_DIR from the environment or from
// user-dirs.dirs, else $HOME/Documents), without a trailing '/'. Created when missing
// within the home folder; one elsewhere must exist (its drive may not be mounted). False
// when there is none (a dangling link, a missing drive), it cannot be created, or it does
// not fit in size bytes.
bool getDocumentsFolder(char *buf, std::size_t size);

// The high-resolution counter (CLOCK_MONOTONIC in microseconds): false when missing.
bool queryPerformanceFrequency(LONGLONG *countsPerSecond);
bool queryPerformanceCounter(LONGLONG *count);

// Milliseconds since the system started, wrapping at 2^32.
DWORD timeGetTime();

int localYear();

// Gives the heap's free pages back to the system. The heap otherwise keeps what a screen
// freed, scattered among what stays, and the process grows from visit to visit.
void compactHeap();

// Opens a document or address with the desktop's preferred program (xdg-open, started
// directly, no shell). Does not wait and reports nothing.
void shellOpen(const char *target, bool maximised);

}  // namespace platform
