// Bringing a window back to the front after another program's window (a dialog) had it.
#pragma once

#include "system/wintypes.h"

namespace platform {

bool bringWindowToTop(HWND hwnd);     // raises the window above the others
bool setForegroundWindow(HWND hwnd);  // raises it and gives it the keyboard focus
HWND setActiveWindow(HWND hwnd);      // makes it the active window; gives the one before
// Our windows are never disabled (no dialog of ours disables its owner), so enabling one
// only checks that it exists; the result tells whether it was disabled before (never).
bool enableWindow(HWND hwnd, bool enable);

}  // namespace platform
