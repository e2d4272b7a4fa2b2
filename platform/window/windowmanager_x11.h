// The window manager's own full-screen state (internal to the display services).
//
// Under a window manager, a window that covers the screen is one the window manager puts
// in its full-screen state (_NET_WM_STATE_FULLSCREEN): it removes the frame and lays the
// window over the screen itself, and gives the frame and the old place back when the
// state is left. Moving and sizing the window by hand there races the window manager's
// own frame changes. Asked before the window is mapped, the state is the one the window
// manager maps it with, at no cost; asked afterwards, it is a request the window manager
// answers in its own time.
//
// Without such a window manager nobody lays a full-screen window over the screen: SDL
// changes the display mode but leaves the window where it was, so the window is laid
// over the screen here. And since SDL keeps the desktop's size it read at start-up, the
// screen's size now is asked of the X server.
#pragma once

struct SDL_Window;

namespace platform::x11wm {

// Asks for the full-screen state or leaves it; false when SDL does not run on X11 or no
// window manager that offers the state manages the screen.
bool requestFullScreen(SDL_Window *window, bool fullScreen);

// Waits until the window manager reports the window in (or out of) the state, at most
// timeoutMs; true when it did.
bool waitForFullScreen(SDL_Window *window, bool fullScreen, int timeoutMs);

// Lays the window at the screen's origin at width by height itself, when no window manager
// that offers the full-screen state manages the screen; false when one does (its own
// full-screen state lays the window) or SDL does not run on X11.
bool layOverScreen(SDL_Window *window, int width, int height);

// The size of the window's screen as the X server has it now; false when SDL does not
// run on X11.
bool screenSize(SDL_Window *window, int *width, int *height);

}  // namespace platform::x11wm
