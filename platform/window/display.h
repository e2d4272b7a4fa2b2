// Display modes: read the current mode, change it while the program runs, and go back to
// the desktop's own mode.
//
// A desktop cannot change its colour depth here: a request for another depth than the
// desktop's, without a size, is refused and nothing changes. A request with a size asks
// for an exclusive full-screen mode of that size (depth ignored: the pixel format has it)
// at the requested rate, or at any rate without DM_DISPLAYFREQUENCY; full-screen windows
// (visible WS_POPUP windows, see window.h) take that mode. When no display mode has that
// size the request is refused, and full-screen windows then cover the desktop instead
// (at the desktop's size), their picture scaled to fit. A mode that the desktop is in
// already is not switched to: full-screen windows cover the desktop then too. Covering is
// the window manager's own full-screen state where a window manager offers one (see
// windowmanager_x11.h); without one the window is laid over the screen borderless.
#pragma once

#include "system/wintypes.h"

namespace platform {

// ENUM_CURRENT_SETTINGS: the mode in force now. Fills dmBitsPerPel, dmPelsWidth,
// dmPelsHeight and dmDisplayFrequency (0 when the display gives no rate).
bool enumDisplaySettings(DWORD modeIndex, DEVMODE *mode);

// mode null (and flags 0): back to the desktop's own mode. Else the fields named in
// dmFields; CDS_FULLSCREEN or not, the change lasts only while the program runs.
LONG changeDisplaySettings(const DEVMODE *mode, DWORD flags);

// True while a mode set by changeDisplaySettings with a size is in force.
bool fullScreenModeActive();

// The screen's size now: that mode's, or the desktop's.
void screenSize(int *width, int *height);

// Puts a window into the full-screen state the current mode calls for, or out of it.
// Called by the window layer when a window's style or visibility changes.
void applyDisplayMode(HWND hwnd);

// A full-screen window that no window manager lays over the screen is laid over it again
// when the screen's size has changed under it (another program changed the display
// mode). Called before each frame is presented; asks the X server for the screen's size.
void followScreenSize(HWND hwnd);

}  // namespace platform
