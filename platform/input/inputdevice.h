// What the keyboard and pointer services read: the devices, or the test seam's injected
// state while a test injects input (internal to the input services).
#pragma once

#include <SDL_stdinc.h>

#include "system/wintypes.h"

namespace platform::inputdevice {

// The keys down now, indexed by SDL scancode (non-zero: down); *count entries.
const Uint8 *keyState(int *count);

// The mouse buttons down now (SDL_BUTTON_LMASK and the others).
Uint32 buttonState();

// The pointer in screen coordinates; false (and the origin) when it cannot be had.
bool pointerOnScreen(POINT *point);

}  // namespace platform::inputdevice
