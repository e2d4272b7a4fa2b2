// The pointer asked of the X server itself (internal to the input services).
//
// SDL keeps the global pointer state it last saw and refreshes it only when XInput2
// reports raw motion or a raw button, which a warped pointer (another program moving
// it, xdotool) never sends; XQueryPointer asks the server at the moment of the call.
#pragma once

#include <SDL_stdinc.h>

namespace platform::x11pointer {

// The pointer on the screen and the buttons down (SDL_BUTTON_LMASK and the others).
// False when SDL does not run on X11 or the server cannot be reached.
bool query(int *x, int *y, Uint32 *buttons);

}  // namespace platform::x11pointer
