// The mouse pointer in the shape the engine expects of Win32: its position on the
// screen and the system pointer's display count. The buttons are read with
// getAsyncKeyState (keyboard.h).
//
// The position and the buttons are asked of the X server at the moment of the call
// (XQueryPointer; SDL_GetGlobalMouseState where SDL does not run on X11), wherever the
// pointer is. Tests can inject them: see inputseam.h.
#pragma once

#include "system/wintypes.h"

namespace platform {

// The pointer in screen coordinates. False, with the screen's origin, when no display
// is open.
bool getCursorPos(POINT *point);

// Raises (show true) or lowers the display count and returns its new value. The system
// pointer is visible over our windows while the count is 0 or more; it starts at 0.
int showCursor(bool show);

// Whether the system pointer is visible now.
bool cursorShowing();

}  // namespace platform
