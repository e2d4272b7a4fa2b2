// What a window handle points to; shared by the window, display and OpenGL services.
#pragma once

#include <string>
#include <vector>

#include "system/devicecontext.h"
#include "system/wintypes.h"

struct SDL_Window;

struct PlatformWindow {
  explicit PlatformWindow() : dc(PlatformDeviceContext::Kind::Window, this) {}

  SDL_Window *sdl = nullptr;
  unsigned int sdlId = 0;
  WNDPROC windowProc = nullptr;
  DWORD style = 0;
  int x = 0, y = 0, width = 0, height = 0;  // the client area on the screen
  bool needsPaint = false;
  bool coversDesktop = false;  // a full-screen window over the desktop's own mode
  bool managedFullScreen = false;  // ... in the window manager's full-screen state
  // A full-screen window laid over the screen here, with no window manager doing it: the
  // screen's size it was laid at (0 by 0 otherwise).
  int laidWidth = 0, laidHeight = 0;
  PlatformDeviceContext dc;
  int pixelFormat = 0;  // set by setPixelFormat; 0 before
  PIXELFORMATDESCRIPTOR pixelFormatRequest;
};

namespace platform {
// The live window behind a handle or a device context; null when there is none.
PlatformWindow *liveWindow(HWND hwnd);
PlatformWindow *windowOfDC(HDC dc);
// Where a window's picture lies on its SDL window, top-down, in SDL window pixels. A
// full-screen window on a screen larger than itself shows its picture scaled to fit,
// centred, keeping its proportions; otherwise the picture is the window, unscaled.
struct PictureBox {
  int x = 0, y = 0, width = 0, height = 0;
  bool scaled = false;
};
PictureBox pictureBox(const PlatformWindow &window);

// Queued messages for a window that is being destroyed go to nobody.
void forgetMessagesFor(HWND hwnd);

// Every live window, in order of creation.
std::vector<PlatformWindow *> allWindows();
}  // namespace platform
