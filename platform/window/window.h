// Windows in the shape the engine expects of Win32: a window class with its window
// procedure, windows with styles and a place on the screen, one message queue for the
// thread (remove one, wait for one, post quit), painting, and the window in front.
//
// Backed by SDL2. SDL events become messages when the queue is asked for one:
//   window close -> WM_CLOSE, exposure -> WM_PAINT (sent only when the queue is
//   otherwise empty, as Windows does), focus gained/lost -> WM_ACTIVATEAPP,
//   keys -> WM_KEYDOWN/WM_KEYUP (wParam the virtual-key code), buttons ->
//   WM_xBUTTONDOWN/UP (lParam the client position, x low 16 bits, y high).
// Mouse motion is not queued: the input layer reads the pointer when it needs it.
//
// Window geometry is the client area's: the window manager draws the frame outside it,
// so adjustWindowRect adds nothing and a window's position is its client origin.
//
// A window whose style is WS_POPUP and that is visible covers the screen: it runs in
// exclusive full screen when the display mode set through display.h matches its size and
// differs from the desktop's, and covers the desktop otherwise (see display.h).
#pragma once

#include <string>

#include "system/wintypes.h"

struct SDL_Window;

namespace platform {

// Starts SDL's video subsystem once (the first call of any window service does it too);
// false when no display can be had.
bool initVideo();

// True when the environment names a display (an X server or a Wayland compositor) or asks
// SDL for a video driver by name. Without one initVideo probes nothing: the display
// libraries' own complaints would only come before the game's one clear message.
bool displayNamed();

// ---- Window classes ----

struct WindowClass {
  std::string name;
  WNDPROC windowProc = nullptr;
  int iconGroup = 0;         // resource number of the icon group (resources.h); 0 for none
  bool blackBackground = true;  // stock black brush; false: the null brush (nothing painted)
};

// False when a class of that name is already registered (the old one stays).
bool registerClass(const WindowClass &windowClass);

// ---- Windows ----

// Creates a window of a registered class; null when the class is unknown or the system
// refuses. The position and size are the outer rectangle, which equals the client area.
// A style with WS_VISIBLE shows the window at once.
HWND createWindow(const char *className, const char *title, DWORD style, int x, int y,
                  int width, int height);

// True while hwnd names a window that exists (not yet destroyed). Safe with any value.
bool isWindow(HWND hwnd);

// Sends WM_DESTROY to the window procedure, then the window is gone.
bool destroyWindow(HWND hwnd);

bool showWindow(HWND hwnd, int command);  // SW_SHOW, SW_HIDE, SW_MINIMIZE, SW_RESTORE, ...
// Sends WM_PAINT to the window procedure at once when part of the window needs painting.
bool updateWindow(HWND hwnd);
bool setWindowText(HWND hwnd, const char *text);
std::string getWindowText(HWND hwnd);
DWORD getWindowStyle(HWND hwnd);
bool setWindowStyle(HWND hwnd, DWORD style);
bool moveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint);

// The outer rectangle of a window whose client area is *rect under the given style.
bool adjustWindowRect(RECT *rect, DWORD style, bool hasMenu);

int getSystemMetrics(int index);  // SM_CXSCREEN, SM_CYSCREEN: the display's current size

// The window's client size and its position on the screen.
bool getClientRect(HWND hwnd, RECT *rect);
POINT clientOrigin(HWND hwnd);
bool screenToClient(HWND hwnd, POINT *point);

// The SDL window behind a window handle (null when there is none), and the handle of
// an SDL window (null when it is none of ours). For the input and sound layers.
SDL_Window *sdlWindow(HWND hwnd);
HWND windowFromSdl(SDL_Window *window);
HWND windowFromSdlId(unsigned int windowId);

// The window that has the keyboard focus: null when another program's window is in
// front. The test seam can script it.
HWND getForegroundWindow();

// The window's device context (one per window, owned by it).
HDC getDC(HWND hwnd);
int releaseDC(HWND hwnd, HDC dc);

// ---- Painting ----

bool invalidateWindow(HWND hwnd);  // the whole client area needs painting
bool beginPaint(HWND hwnd);        // validates the window's update region
bool endPaint(HWND hwnd);

// ---- The message queue ----

constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;

// Takes the first pending message of the thread's queue (any window) into *msg, removing
// it with PM_REMOVE; false when the queue is empty. Never waits.
bool peekMessage(MSG *msg, UINT removeFlags);

// Waits until a message is pending and removes it: > 0 for a message, 0 for WM_QUIT,
// -1 on error.
int getMessage(MSG *msg);

bool postMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void postQuitMessage(int exitCode);

bool translateMessage(const MSG *msg);  // key messages give no character messages here
LRESULT dispatchMessage(const MSG *msg);  // calls the window's procedure
LRESULT sendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// What the system does with a message the window procedure leaves alone.
LRESULT defWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform
